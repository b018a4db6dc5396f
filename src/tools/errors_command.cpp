#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "errors/element_errors.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "errors/errors_listing.hpp"
#include "errors/errors_json.hpp"
#include "text/json_text.hpp"
#include "platform/directory_lock.hpp"
#include "platform/progress_line.hpp"
#include "tools/option_values.hpp"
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
};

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
      ->check(WholeNumber64("a seed"));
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
            return ParseParallax(text) ? std::string()
                                       : std::string(kParallaxForm) + ", not \"" + text + "\"";
          },
          ""));
  return [request] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(request->folder.directory, LockMode::kShared);
    const PairRun run = ReadFinishedRun(request->folder);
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
