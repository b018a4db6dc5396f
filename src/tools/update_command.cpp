/*
 * Fits a published orbit anew to the measures of a pair's folder and writes the comparison as a
 * listing or JSON, with an optional figure of both orbits. The action takes the shared lock first,
 * then gathers the starting orbit, the measures and their sigmas, and passes them to UpdateOrbit.
 * That one OrbitUpdate feeds the figure and the written result, so they describe the same fit.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "figures/orbit_figure.hpp"
#include "figures/svg_canvas.hpp"
#include "figures/svg_orbit_figure.hpp"
#include "fit/orbit_fit_model.hpp"
#include "fit/position_sigma.hpp"
#include "pair/pair_info.hpp"
#include "pair/pair_measures.hpp"
#include "pair/pair_title.hpp"
#include "platform/directory_lock.hpp"
#include "platform/result_file.hpp"
#include "tools/fit_options.hpp"
#include "tools/subcommand.hpp"
#include "update/orbit_update.hpp"
#include "update/update_output.hpp"

namespace {

struct UpdateRequest {
  PairFolder folder;
  std::string output;
  bool json = false;
  std::string figure;  // empty: no figure
  FitChoice fit;
};

SubcommandAction AddUpdateOptions(CLI::App& command) {
  auto request = std::make_shared<UpdateRequest>();
  AddFolderOption(command, request->folder);
  AddOutputOption(command, request->output);
  command.add_flag("--json", request->json, "Write the result as JSON (full precision)");
  AddFitOptions(command, request->fit);
  command
      .add_option("--figure", request->figure,
                  "Also write the orbit figure (SVG) of the new orbit with the published one "
                  "dashed to FILE")
      ->type_name("FILE");
  return [request] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(request->folder.directory, LockMode::kShared);
    const FitStart published = ChosenFitStart(request->fit, request->folder);
    // The observation set used below is reached through this object, which therefore has to stay
    // in scope until the output is written.
    const PairMeasures measures = ReadPairMeasures(request->folder);
    const ObservationSet& set = *measures.set;
    // The absolute sigma of each measure when the weight tables give them,
    // else the run's relative weights.
    const PositionSigmas sigmas = ReadPositionSigmas(request->folder, measures);
    OrbitUpdate update = UpdateOrbit(set, sigmas.sigma, published,
                                     ChosenFixedValues(request->fit), {request->fit.absoluteSigma});
    // UpdateOrbit receives only the sigma numbers, not where they came from, so the source is
    // added here; left empty, the outputs would omit the weighting.
    update.weighting = sigmas.source;
    // The pair's information is read just for the figure's title, so an update without a figure
    // does not need it.
    if (!request->figure.empty()) {
      const PairInfo pair = ReadPairInfo(request->folder);
      OrbitFigure figure = MakeOrbitFigure(ReportElementsOf(FittedElements(update.fit)),
                                           set.epochOrigin, &set, "the updated orbit");
      // The published orbit is added with the same epoch origin as the fitted one, so that both
      // refer to one time scale.
      AddPreviousOrbit(figure, ReportElementsOf(published.elements), set.epochOrigin,
                       published.source);
      WriteResultFile(request->figure,
                      StandaloneSvg(OrbitFigureSvg(figure, PairTitle(pair, request->folder))));
    }
    // The JSON dump, indented by two spaces, ends without a newline, so one is appended.
    WriteResult(request->output,
                request->json
                    ? UpdateJson(update, set).dump(2) + "\n"
                    : UpdateListing(update, set, request->folder.PathOf(kObservationFileName)));
    return 0;
  };
}

}  // namespace

extern const Subcommand kUpdateCommand{
    "update",
    "Update a published orbit with the pair's measures: O-C, the local fit from it, the changes "
    "in units of the new sigma",
    AddUpdateOptions};
