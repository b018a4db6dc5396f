/*
 * Draws an orbit as a standalone SVG in one of two ways. With a catalogue line the figure is made
 * from that orbit alone, and the pair's folder is neither locked nor read. Otherwise a finished
 * run is read under a shared lock, and a previous orbit and posterior orbits are added to its
 * figure on request before it is rendered. The exclusions set up with the options keep the two
 * ways from being mixed.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "ephemeris/ephemeris_orbit.hpp"
#include "pair/finished_run.hpp"
#include "figures/orbit_figure.hpp"
#include "pair/pair_info.hpp"
#include "pair/pair_title.hpp"
#include "figures/svg_canvas.hpp"
#include "figures/svg_orbit_figure.hpp"
#include "platform/directory_lock.hpp"
#include "tools/fit_options.hpp"
#include "platform/run_error.hpp"
#include "posterior/posterior_file.hpp"
#include "posterior/posterior_orbits.hpp"
#include "tools/option_values.hpp"
#include "tools/subcommand.hpp"

namespace {

struct PlotOptions {
  PairFolder folder;
  CatalogueChoice catalogue;  // --catalogue-line FILE [--line N]: the orbit alone
  CompareChoice compare;      // a previous orbit drawn dashed
  std::string output;
  bool posterior = false;  // the saved posterior's orbits drawn faintly
};

SubcommandAction AddPlotOptions(CLI::App& command) {
  auto options = std::make_shared<PlotOptions>();
  AddFolderOption(command, options->folder);
  AddOutputOption(command, options->output);
  CLI::Option* catalogue = AddCatalogueLineOption(command, options->catalogue);
  // get_option throws for a name that has not been added, so AddFolderOption must come before this
  // line, and AddCompareOptions before the similar one below.
  command.get_option("--directory")->excludes(catalogue);
  AddCompareOptions(command, options->compare);
  command.get_option("--compare-catalogue-line")->excludes(catalogue);
  command
      .add_flag("--posterior", options->posterior,
                "Draw 100 orbits of the posterior saved by orbit-tools posterior faintly")
      ->excludes(catalogue);
  return [options] {
    // An empty file name means that no --catalogue-line was given.
    if (!options->catalogue.file.empty()) {
      const EphemerisOrbit orbit =
          EphemerisOrbitOfCatalogue(ChosenCatalogueOrbit(options->catalogue));
      WriteResult(options->output,
                  StandaloneSvg(OrbitFigureSvg(MakeOrbitFigure(orbit), orbit.name)));
      return 0;
    }
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(options->folder.directory, LockMode::kShared);
    const PairRun run = ReadFinishedRun(options->folder);
    const PairInfo pair = ReadPairInfo(options->folder);
    const std::string title = PairTitle(pair, options->folder);
    OrbitFigure figure = MakeOrbitFigure(run);
    // Added to the figure, not to the SVG text, so this and the posterior orbits must come before
    // OrbitFigureSvg.
    if (const std::optional<FitStart> previous = ChosenPreviousOrbit(options->compare, pair))
      AddPreviousOrbit(figure, ReportElementsOf(previous->elements), run.model->epochOrigin,
                       previous->source);
    if (options->posterior) {
      const SavedPosterior saved = ReadSavedPosterior(run);
      // When there is no posterior, an empty problem stands for a missing file, and the message
      // names its path and the command that makes it. Otherwise the problem is itself the message.
      if (!saved.posterior)
        StopRun(RunErrorCode::kDataError,
                saved.problem.empty() ? run.folder.PathOf(kPosteriorFileName) +
                                            " not found; run orbit-tools posterior first"
                                      : saved.problem);
      AddPosteriorOrbits(figure, *saved.posterior, run.measures.set->epochOrigin);
    }
    WriteResult(options->output, StandaloneSvg(OrbitFigureSvg(figure, title)));
    return 0;
  };
}

}  // namespace

extern const Subcommand kPlotCommand{
    "plot",
    "Draw the orbit and the measures of a finished run (or the orbit of a catalogue line) as an "
    "SVG figure",
    AddPlotOptions};
