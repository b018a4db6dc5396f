#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "analysis/finished_run.hpp"
#include "analysis/pair_info.hpp"
#include "analysis/pair_title.hpp"
#include "analysis/residual_figure.hpp"
#include "formats/svg_canvas.hpp"
#include "formats/svg_residual_figure.hpp"
#include "platform/directory_lock.hpp"
#include "tools/subcommand.hpp"

namespace {

struct ResidualsOptions {
  PairFolder folder;
  std::string output;
};

SubcommandAction AddResidualsOptions(CLI::App& command) {
  auto options = std::make_shared<ResidualsOptions>();
  AddFolderOption(command, options->folder);
  AddOutputOption(command, options->output);
  return [options] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(options->folder.directory, LockMode::kShared);
    const PairRun run = ReadFinishedRun(options->folder);
    const std::string title = PairTitle(ReadPairInfo(options->folder), options->folder);
    WriteResult(options->output,
                StandaloneSvg(ResidualFigureSvg(MakeResidualFigure(run), title)));
    return 0;
  };
}

}  // namespace

extern const Subcommand kResidualsCommand{
    "residuals", "Draw the residuals of the measures against epoch as an SVG figure",
    AddResidualsOptions};
