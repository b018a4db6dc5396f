/*
 * Provides the subcommand that fits one orbit to positions and velocities together. The options
 * fill a shared CombineRequest, which the returned action reads after parsing. The action joins
 * the start values and the folder's contents into the inputs, solves once, and draws the optional
 * figure and the listing or JSON from that same solution.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "combined/combined_folder.hpp"
#include "combined/combined_output.hpp"
#include "combined/combined_solution.hpp"
#include "figures/svg_canvas.hpp"
#include "figures/svg_velocity_figure.hpp"
#include "pair/pair_title.hpp"
#include "platform/directory_lock.hpp"
#include "platform/result_file.hpp"
#include "tools/fit_options.hpp"
#include "tools/subcommand.hpp"

namespace {

struct CombineRequest {
  PairFolder folder;
  std::string output;
  bool json = false;
  // 0 adds nothing; in quadrature a floor of 0.4 turns a sigma of 0.3 into 0.5.
  double rvFloor = 0;
  std::string figure;  // empty: no figure
  FitChoice fit;
};

SubcommandAction AddCombineOptions(CLI::App& command) {
  auto request = std::make_shared<CombineRequest>();
  AddFolderOption(command, request->folder);
  AddOutputOption(command, request->output);
  command.add_flag("--json", request->json, "Write the result as JSON (full precision)");
  AddFitOptions(command, request->fit);
  // The help text already states the range, so the check's own description is emptied to keep
  // CLI11 from showing it a second time.
  command
      .add_option("--rv-floor", request->rvFloor,
                  "Add KMS (0 ... 100) in quadrature to every velocity sigma (default: none)")
      ->type_name("KMS")
      ->check(CLI::Range(0.0, 100.0).description(""));
  command
      .add_option("--figure", request->figure,
                  "Also write the velocity curve (SVG) of the combined orbit to FILE")
      ->type_name("FILE");
  return [request] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(request->folder.directory, LockMode::kShared);
    // Read under the same lock as the folder's contents below, so that no run can change the files
    // between the two reads.
    const FitStart start = ChosenFitStart(request->fit, request->folder);
    const CombinedFolder folder = ReadCombinedFolder(request->folder);
    CombinedInputs inputs = CombinedInputsOf(folder, start.elements, start.extraValues,
                                             static_cast<Extended>(request->rvFloor));
    // SolveCombined takes the inputs as they stand at the call, so these choices must be filled in
    // before it.
    inputs.startSource = start.source;
    inputs.absoluteSigma = request->fit.absoluteSigma;
    inputs.fixed = ChosenFixedValues(request->fit);
    const CombinedSolution solution = SolveCombined(inputs);
    // Written before the result, so a stop while writing the figure leaves the result unwritten.
    if (!request->figure.empty())
      WriteResultFile(request->figure,
                      StandaloneSvg(VelocityFigureSvg(solution,
                                                      PairTitle(folder.pair, request->folder))));
    // The JSON dump, indented by two blanks, has no line end of its own, so one is added.
    WriteResult(request->output, request->json ? CombinedJson(solution).dump(2) + "\n"
                                               : CombinedListing(solution));
    return 0;
  };
}

}  // namespace

extern const Subcommand kCombineCommand{
    "combine",
    "Fit a combined visual and spectroscopic orbit to the positions and rv.txt: both masses and "
    "the orbital parallax",
    AddCombineOptions};
