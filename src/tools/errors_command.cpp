#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "errors/element_errors.hpp"
#include "fit/fit_output.hpp"
#include "fit/local_fit.hpp"
#include "fit/orbit_fit_model.hpp"
#include "tools/fit_options.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "errors/errors_listing.hpp"
#include "text/json_output.hpp"
#include "platform/directory_lock.hpp"
#include "platform/run_error.hpp"
#include "platform/progress_line.hpp"
#include "tools/subcommand.hpp"

namespace {

struct ErrorsRequest {
  PairFolder folder;
  std::string output;
  bool json = false;
  long monteCarlo = 0;
  std::uint64_t seed = 0;
  bool gaussian = false;
  int threads = 0;
  std::string parallax;  // as given; empty: from pair.txt
  FitChoice fit;         // --fix and the start of its fit
};

// The errors with parameters held fixed: the local fit of the run's
// measures (with the run's exclusions and weights) from the chosen start.
std::string FixedErrorsResult(const ErrorsRequest& request, const PairRun& run) {
  const FitStart start = ChosenFitStart(request.fit, request.folder);
  FitModel model = OrbitFitModel(start.elements);
  model.data.push_back(PositionData(*run.measures.set));
  ApplyFixedValues(model, ChosenFixedValues(request.fit));
  const FitResult fit = FitLocal(model, {request.fit.absoluteSigma});
  return request.json ? FitResultJson(fit, start.source).dump(2) + "\n"
                      : FitListing(fit, start.source);
}

SubcommandAction AddErrorsOptions(CLI::App& command) {
  auto request = std::make_shared<ErrorsRequest>();
  AddFolderOption(command, request->folder);
  AddOutputOption(command, request->output);
  command.add_flag("--json", request->json, "Write the result as JSON (full precision)");
  command
      .add_option("--monte-carlo", request->monteCarlo,
                  "Refit N synthetic data sets and give the percentiles of each element")
      ->type_name("N")
      ->check(CLI::Range(0L, 100000000L).description(""));
  command.add_option("--seed", request->seed, "Seed of the Monte Carlo data sets (default 0)")
      ->type_name("S")
      ->check(CLI::NonNegativeNumber.description(""));
  command.add_flag("--gaussian", request->gaussian,
                   "Monte Carlo noise: Gaussian of the error of unit weight, not the residuals");
  command
      .add_option("--threads", request->threads,
                  "Threads of the Monte Carlo refits (default: every processor)")
      ->type_name("N")
      ->check(CLI::Range(1, 4096).description(""));
  command
      .add_option("--parallax", request->parallax,
                  "Parallax in mas with its error, e.g. 33.0+-1.2, for the mass sum "
                  "(default: the parallax of pair.txt)")
      ->type_name("MAS[+-ERR]")
      ->check(CLI::Validator(
          [](std::string& text) {
            return ParseParallax(text) ? std::string() : std::string(kParallaxForm);
          },
          ""));
  AddFitOptions(command, request->fit);
  return [request] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(request->folder.directory, LockMode::kShared);
    const PairRun run = ReadFinishedRun(request->folder);
    const bool fitted = !request->fit.fix.empty() || request->fit.absoluteSigma ||
                        ChosenStartKind(request->fit) != StartKind::kRun;
    if (fitted) {
      if (request->monteCarlo > 0)
        StopRun(RunErrorCode::kUsageError,
                "--monte-carlo refits all seven elements; it does not go with --fix, --start, "
                "--catalogue-line or --absolute-sigma");
      WriteResult(request->output, FixedErrorsResult(*request, run));
      return 0;
    }
    ElementErrorOptions options;
    options.parallax = request->parallax.empty() ? ReadPairInfo(request->folder).parallax
                                                 : ParseParallax(request->parallax);
    options.monteCarlo.dataSets = request->monteCarlo;
    options.monteCarlo.seed = request->seed;
    options.monteCarlo.noise =
        request->gaussian ? MonteCarloNoise::kGaussian : MonteCarloNoise::kBootstrap;
    options.monteCarlo.threads = request->threads;
    auto progress = std::make_shared<ProgressLine>("Monte Carlo");
    if (progress->active())
      options.monteCarlo.progress = [progress](long done, long total) {
        progress->Show(done, total);
      };
    const ElementErrors errors = ComputeElementErrors(run, options);
    progress.reset();  // erased before the result is written
    WriteResult(request->output,
                request->json ? JsonText(ElementErrorsJson(errors)) : ErrorsListing(errors));
    return 0;
  };
}

}  // namespace

extern const Subcommand kErrorsCommand{
    "errors",
    "Errors of the elements of a finished run: sigma, correlations, grade, mass sum, Monte Carlo",
    AddErrorsOptions};
