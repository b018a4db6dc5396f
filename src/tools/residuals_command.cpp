/*
 * Draws a pair's residuals against epoch as a standalone SVG, taking them either from the folder's
 * finished run or from a comparison of its measures with a catalogue orbit. Option registration
 * and work are separate phases: the parser fills the options struct after AddResidualsOptions has
 * returned, and the returned action reads it later. Both branches end in the same figure type, so
 * title, rendering and output are shared.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "ephemeris/ephemeris_orbit.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "pair/pair_measures.hpp"
#include "pair/pair_title.hpp"
#include "figures/residual_figure.hpp"
#include "figures/svg_canvas.hpp"
#include "figures/svg_residual_figure.hpp"
#include "platform/directory_lock.hpp"
#include "tools/option_values.hpp"
#include "tools/subcommand.hpp"

namespace {

struct ResidualsOptions {
  PairFolder folder;
  // --catalogue-line FILE [--line N]: the folder's measures against that orbit
  CatalogueChoice catalogue;
  std::string output;
};

SubcommandAction AddResidualsOptions(CLI::App& command) {
  auto options = std::make_shared<ResidualsOptions>();
  AddFolderOption(command, options->folder);
  AddOutputOption(command, options->output);
  AddCatalogueLineOption(command, options->catalogue);
  // Capturing the shared pointer by value keeps the struct alive for the parser's writes and for
  // this action.
  return [options] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(options->folder.directory, LockMode::kShared);
    ResidualFigure figure;
    // No catalogue file given means the run's own orbit is the reference.
    if (options->catalogue.file.empty()) {
      figure = MakeResidualFigure(ReadFinishedRun(options->folder));
    } else {
      const EphemerisOrbit orbit =
          EphemerisOrbitOfCatalogue(ChosenCatalogueOrbit(options->catalogue));
      // This branch needs only the measures, so it does not read a finished run.
      figure = MakeResidualFigure(orbit, *ReadPairMeasures(options->folder).set,
                                  options->folder.PathOf("input.txt"));
    }
    const std::string title = PairTitle(ReadPairInfo(options->folder), options->folder);
    WriteResult(options->output, StandaloneSvg(ResidualFigureSvg(figure, title)));
    return 0;
  };
}

}  // namespace

// A const object at namespace scope has internal linkage by default; extern lets the table of
// subcommands link to it.
extern const Subcommand kResidualsCommand{
    "residuals",
    "Draw the residuals of the measures against epoch (against the run's orbit or a catalogue "
    "line's) as an SVG figure",
    AddResidualsOptions};
