/*
 * Reads the folder of a finished run into a page, adds a previous orbit to its figure if one was
 * chosen, and writes the page as HTML. Parsing fills the options first, and the returned action
 * reads them when the command runs.
 */
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "page/pair_page.hpp"
#include "page/html_page.hpp"
#include "platform/directory_lock.hpp"
#include "tools/fit_options.hpp"
#include "tools/subcommand.hpp"

namespace {

struct PageOptions {
  PairFolder folder;
  CompareChoice compare;  // a previous orbit the orbit figure draws dashed
  std::string output;
};

SubcommandAction AddPageOptions(CLI::App& command) {
  auto options = std::make_shared<PageOptions>();
  AddFolderOption(command, options->folder);
  AddOutputOption(command, options->output);
  AddCompareOptions(command, options->compare);
  // The captured pointer keeps the options alive after this function has returned. The lock is
  // held until the page is written.
  return [options] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(options->folder.directory, LockMode::kShared);
    PairPage page = ReadPairPage(options->folder);
    if (const std::optional<FitStart> previous = ChosenPreviousOrbit(options->compare, page.info))
      AddPreviousOrbit(page.orbit, ReportElementsOf(previous->elements),
                       page.run.model->epochOrigin, previous->source);
    WriteResult(options->output, PairPageHtml(page));
    return 0;
  };
}

}  // namespace

extern const Subcommand kPageCommand{
    "page", "Write the report page of a finished run: one self-contained HTML file",
    AddPageOptions};
