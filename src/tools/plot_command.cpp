#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "analysis/finished_run.hpp"
#include "analysis/orbit_figure.hpp"
#include "analysis/pair_info.hpp"
#include "analysis/pair_title.hpp"
#include "formats/svg_canvas.hpp"
#include "formats/svg_orbit_figure.hpp"
#include "platform/directory_lock.hpp"
#include "tools/subcommand.hpp"

namespace {

struct PlotOptions {
  PairFolder folder;
  std::string output;
};

SubcommandAction AddPlotOptions(CLI::App& command) {
  auto options = std::make_shared<PlotOptions>();
  AddFolderOption(command, options->folder);
  AddOutputOption(command, options->output);
  return [options] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(options->folder.directory, LockMode::kShared);
    const PairRun run = ReadFinishedRun(options->folder);
    const std::string title = PairTitle(ReadPairInfo(options->folder), options->folder);
    WriteResult(options->output, StandaloneSvg(OrbitFigureSvg(MakeOrbitFigure(run), title)));
    return 0;
  };
}

}  // namespace

extern const Subcommand kPlotCommand{
    "plot", "Draw the orbit and the measures of a finished run as an SVG figure",
    AddPlotOptions};
