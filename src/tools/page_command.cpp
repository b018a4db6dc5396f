#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "page/pair_page.hpp"
#include "page/html_page.hpp"
#include "platform/directory_lock.hpp"
#include "tools/subcommand.hpp"

namespace {

struct PageOptions {
  PairFolder folder;
  std::string output;
};

SubcommandAction AddPageOptions(CLI::App& command) {
  auto options = std::make_shared<PageOptions>();
  AddFolderOption(command, options->folder);
  AddOutputOption(command, options->output);
  return [options] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(options->folder.directory, LockMode::kShared);
    WriteResult(options->output, PairPageHtml(ReadPairPage(options->folder)));
    return 0;
  };
}

}  // namespace

extern const Subcommand kPageCommand{
    "page", "Write the report page of a finished run: one self-contained HTML file",
    AddPageOptions};
