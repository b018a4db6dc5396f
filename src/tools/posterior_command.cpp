/*
 * Samples the posterior of a finished run's orbit, saves it in the pair's folder unless told not
 * to, and writes a listing or JSON and, on request, a CSV of samples and a corner plot. Parsing
 * fills a PosteriorRequest, and the action copies its sampler settings into PosteriorOptions.
 * Whether the folder has a velocity file then decides between the combined orbit and the visual
 * one. Either way the priors are completed before sampling starts, and the same result feeds every
 * output.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "combined/combined_folder.hpp"
#include "figures/svg_canvas.hpp"
#include "fit/fit_start.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "pair/pair_title.hpp"
#include "platform/directories.hpp"
#include "platform/directory_lock.hpp"
#include "platform/progress_line.hpp"
#include "posterior/corner_plot.hpp"
#include "posterior/posterior_file.hpp"
#include "posterior/posterior_json.hpp"
#include "posterior/posterior_listing.hpp"
#include "posterior/posterior_samples_csv.hpp"
#include "posterior/run_posterior.hpp"
#include "tools/option_values.hpp"
#include "tools/subcommand.hpp"

namespace {

struct PosteriorRequest {
  PairFolder folder;
  std::string output;
  bool json = false;
  long samples = kDefaultPosteriorSamples;
  int walkers = kDefaultWalkers;
  long burn = kDefaultBurn;
  std::uint64_t seed = 0;
  int threads = 0;
  std::vector<std::string> priors;
  std::string samplesOut;
  std::string corner;
  long thin = 0;  // 0: DefaultThin
  bool noSave = false;
  double rvFloor = 0;         // km/s, with rv.txt
  std::string start = "run";  // the combined fit's start, with rv.txt
};

// The posterior of the combined orbit of the folder's positions and rv.txt,
// started from the combined fit of `combine` (--start run or pair), of the
// folder's finished run all the same (its orbit is the reference). A
// double-lined pair's parallax is its orbital one: pair.txt's parallax
// enters only a single-lined pair's masses, as in `combine`, and only a
// --prior parallax weighs a double-lined one.
PosteriorResult CombinedPosteriorOfFolder(const PosteriorRequest& request,
                                          PosteriorOptions options) {
  const CombinedFolder folder = ReadCombinedFolder(request.folder);
  // Read with --start pair as well, because its elements replace the result's reference at the
  // end, wherever the fit started.
  const FitStart run = StartOfRun(ReadFinishedRun(request.folder));
  // Any text but "pair" means the run; the check on --start lets only these two words through.
  const FitStart start = request.start == "pair" ? StartOfPair(folder.pair) : run;
  CombinedInputs inputs = CombinedInputsOf(folder, start.elements, start.extraValues,
                                           static_cast<Extended>(request.rvFloor));
  inputs.startSource = start.source;
  // The flag is taken from the inputs, so they must be built before this test. A parallax without
  // an error is handed on with the error 0: a value of 20.5 alone becomes {20.5, 0}.
  if (!inputs.start.doubleLined && folder.pair.parallax)
    options.priors.parallax =
        GaussianPrior{folder.pair.parallax->value, folder.pair.parallax->error.value_or(0)};
  // The parallax of pair.txt is the default, so it is put in first and the --prior texts are
  // applied after it, in the order given.
  for (const std::string& text : request.priors) AddPriorText(text, options.priors);
  PosteriorResult result = CombinedPosteriorAt(inputs, options);
  // The saved posterior belongs to the run whose orbit it names.
  result.reference = run.elements;
  return result;
}

// The posterior of the finished run's measures alone.
PosteriorResult VisualPosteriorOfFolder(const PosteriorRequest& request,
                                        PosteriorOptions options) {
  const PairRun run = ReadFinishedRun(request.folder);
  const auto pairParallax = ReadPairInfo(request.folder).parallax;
  // The options are this function's own copy, so the priors added here do not reach the caller.
  // Unlike the combined posterior, this one takes the parallax of pair.txt whenever there is one.
  if (pairParallax)
    options.priors.parallax = GaussianPrior{pairParallax->value, pairParallax->error.value_or(0)};
  for (const std::string& text : request.priors) AddPriorText(text, options.priors);
  return PosteriorOfRun(run, options);
}

SubcommandAction AddPosteriorOptions(CLI::App& command) {
  auto request = std::make_shared<PosteriorRequest>();
  AddFolderOption(command, request->folder);
  AddOutputOption(command, request->output);
  command.add_flag("--json", request->json, "Write the result as JSON");
  command
      .add_option("--samples", request->samples, "Samples kept after the burn-in (default 100000)")
      ->type_name("N")
      ->check(CLI::Range(1L, 100000000L).description(""));
  command.add_option("--walkers", request->walkers, "Walkers of the ensemble, even (default 32)")
      ->type_name("W")
      ->check(CLI::Range(2, 4096).description(""));
  command.add_option("--burn", request->burn, "Steps per walker discarded first (default 1000)")
      ->type_name("B")
      ->check(CLI::Range(0L, 100000000L).description(""));
  command.add_option("--seed", request->seed, "Seed of the random numbers (default 0)")
      ->type_name("S")
      ->check(WholeNumber64("a seed"));
  // The check applies only to a value that is typed. The initial 0 is outside 1 ... 4096 and so
  // can only mean that the option was not given; --thin uses 0 in the same way.
  command
      .add_option("--threads", request->threads,
                  "Threads of the walkers (default: every processor); the result is the same")
      ->type_name("T")
      ->check(CLI::Range(1, 4096).description(""));
  command
      .add_option("--prior", request->priors,
                  "A Gaussian prior: parallax=MAS+-ERR or mass=MSUN+-ERR (default: the parallax "
                  "of pair.txt)")
      ->type_name("PRIOR")
      ->check(CLI::Validator(
          [](std::string& text) {
            // A scratch target: here it matters only whether the text can be read. The texts are
            // kept as strings and applied to the real priors when the command runs, after the
            // parallax of pair.txt.
            PosteriorPriors priors;
            return AddPriorText(text, priors) ? std::string() : std::string(kPriorForm);
          },
          ""));
  command.add_option("--samples-out", request->samplesOut, "Write the thinned samples as CSV")
      ->type_name("FILE");
  command.add_option("--corner", request->corner, "Write the corner plot of the elements as SVG")
      ->type_name("FILE");
  command
      .add_option("--thin", request->thin,
                  "Keep every K-th sample in the saved and written samples (default: half the "
                  "autocorrelation time)")
      ->type_name("K")
      ->check(CLI::Range(1L, 100000000L).description(""));
  command
      .add_option("--rv-floor", request->rvFloor,
                  "With rv.txt: add KMS (0 ... 100) in quadrature to every velocity sigma "
                  "(default: none)")
      ->type_name("KMS")
      ->check(CLI::Range(0.0, 100.0).description(""));
  command
      .add_option("--start", request->start,
                  "With rv.txt: start the combined fit from the run's orbit or pair.txt's start "
                  "values (default run)")
      ->type_name("run|pair")
      ->check(CLI::IsMember({"run", "pair"}).description(""));
  command.add_flag("--no-save", request->noSave,
                   "Do not save the posterior as posterior.json in the pair's folder");
  return [request] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(request->folder.directory, LockMode::kShared);
    PosteriorOptions options;
    options.samples = request->samples;
    options.walkers = request->walkers;
    options.burn = request->burn;
    options.seed = request->seed;
    options.threads = request->threads;
    auto progress = std::make_shared<ProgressLine>("posterior");
    if (progress->active())
      options.progress = [progress](long done, long total) { progress->Show(done, total); };
    // The presence of the file alone makes the choice. --rv-floor and --start are read only for
    // the combined posterior, so without the file they change nothing.
    const bool velocities = NameExists(request->folder.PathOf(kVelocityFileName));
    const PosteriorResult result = velocities ? CombinedPosteriorOfFolder(*request, options)
                                              : VisualPosteriorOfFolder(*request, options);
    progress.reset();  // erased before the result is written
    // The default is worked out from the result, so this has to wait for the sampling. The saved
    // posterior and the CSV share the one step, and with --thin 10 both are given 10; the corner
    // plot, listing and JSON are made from the result without it.
    const long thin = request->thin > 0 ? request->thin : DefaultThin(result);
    // Comes before the requested outputs, so if writing one of those fails, the posterior has
    // already been saved. With --no-save this command leaves a posterior saved earlier as it was.
    if (!request->noSave) SavePosterior(request->folder, result, thin);
    if (!request->samplesOut.empty())
      WriteResult(request->samplesOut, PosteriorSamplesCsv(result, thin));
    // The pair's information is read here just for the title, so a run without --corner does not
    // need it at this point.
    if (!request->corner.empty())
      WriteResult(request->corner,
                  StandaloneSvg(CornerPlotSvg(
                      result, PairTitle(ReadPairInfo(request->folder), request->folder))));
    // dump(2) indents by two spaces and ends without a newline, so one is added.
    WriteResult(request->output,
                request->json ? PosteriorJson(result).dump(2) + "\n" : PosteriorListing(result));
    return 0;
  };
}

}  // namespace

// A const object at namespace scope is local to its source file by default; extern makes this one
// visible to the others.
extern const Subcommand kPosteriorCommand{
    "posterior",
    "Sample the posterior of the orbit of a finished run (with rv.txt the combined orbit): "
    "medians, intervals, convergence",
    AddPosteriorOptions};
