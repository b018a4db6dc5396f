/*
 * Gives the errors of a finished run's elements, by one of two paths chosen from the options.
 * Holding values fixed, starting elsewhere or declaring the sigmas absolute leads to a new local
 * fit in FixedErrorsResult; otherwise ComputeElementErrors works on the run itself, with a Monte
 * Carlo if asked. Both paths can add a dynamical parallax, whose inputs DynamicalInputOf gathers
 * from options and pair.txt, and both write text or JSON. The action holds a shared lock on the
 * folder from before the first read until the result is written.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include <array>
#include <cmath>

#include "errors/dynamical_parallax.hpp"
#include "errors/dynamical_parallax_output.hpp"
#include "errors/element_errors.hpp"
#include "fit/fit_output.hpp"
#include "fit/local_fit.hpp"
#include "fit/orbit_fit_model.hpp"
#include "fit/position_sigma.hpp"
#include "tools/fit_options.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "errors/errors_listing.hpp"
#include "errors/errors_json.hpp"
#include "text/json_text.hpp"
#include "platform/directory_lock.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"
#include "platform/progress_line.hpp"
#include "tools/option_values.hpp"
#include "tools/subcommand.hpp"

namespace {

// Filled during parsing and shared with the action. The texts with a fallback stay unparsed here,
// because an empty string is what sends the action to pair.txt or to the default relation.
struct ErrorsRequest {
  PairFolder folder;
  std::string output;
  bool json = false;
  // Stays 0 when not asked for; a value above 0 is refused together with the options of a local
  // fit.
  long monteCarlo = 0;
  std::uint64_t seed = 0;
  bool gaussian = false;
  int threads = 0;
  std::string parallax;  // as given; empty: from pair.txt
  FitChoice fit;         // --fix and the start of its fit
  bool dynamical = false;  // --dynamical-parallax
  std::string magnitudes;   // "m1,m2"; empty: pair.txt's
  std::string corrections;  // "BC1,BC2"; empty: pair.txt's
  std::string relation;     // "A,B"; empty: kDefaultMassLuminosity
};

// Two numbers separated by a comma ("0.3,1.7"), the value of `option`.
std::array<Extended, 2> NumberPairOf(const std::string& text, const char* option) {
  // The text is cut at the first comma, and whatever follows goes to the number parser in one
  // piece.
  const std::size_t comma = text.find(',');
  std::array<Extended, 2> pair{};
  // The test for npos has to come first: npos + 1 wraps round to 0, so a text without a comma
  // would otherwise be read whole as the second number.
  if (comma == std::string::npos || !ParseDecimalReal(text.substr(0, comma), &pair[0]) ||
      !ParseDecimalReal(text.substr(comma + 1), &pair[1]))
    StopRun(RunErrorCode::kUsageError, std::string(option) +
                                           ": expected two decimal numbers separated by a "
                                           "comma, found \"" + text + "\"");
  return pair;
}

// The inputs of the dynamical parallax for the orbit of P and a: the
// options, else pair.txt.
DynamicalParallaxInput DynamicalInputOf(const ErrorsRequest& request, const PairInfo& pair,
                                        Extended P, Extended a) {
  // P and a come from the caller because the two paths have different orbits: the local fit's own
  // parameters, or the values of the run.
  DynamicalParallaxInput in;
  in.P = P;
  in.a = a;
  // A value of each star: the option's, else pair.txt's, else a usage error.
  auto pairValue = [&](const std::string& option, const char* name,
                       const std::optional<std::array<Extended, 2>>& fromPair, const char* what,
                       const char* form, const char* key) {
    // The option's name goes along so that a malformed pair is reported under the option that held
    // it. A malformed option is an error and does not fall back to pair.txt.
    if (!option.empty()) return NumberPairOf(option, name);
    if (fromPair) return *fromPair;
    StopRun(RunErrorCode::kUsageError, std::string("--dynamical-parallax needs the ") + what +
                                           " of both stars: " + name + " " + form + " or \"" +
                                           key + "\" in " + pair.path);
  };
  in.magnitudes = pairValue(request.magnitudes, "--magnitudes", pair.magnitudes, "magnitudes",
                            "M1,M2", "magnitudes = M1 M2");
  in.bolometricCorrections =
      pairValue(request.corrections, "--bolometric-corrections", pair.bolometricCorrections,
                "bolometric corrections", "BC1,BC2", "bolometric_corrections = BC1 BC2");
  // Without --mass-luminosity the input keeps the relation it was constructed with.
  if (!request.relation.empty()) {
    const std::array<Extended, 2> r = NumberPairOf(request.relation, "--mass-luminosity");
    // The sign is written apart from the size of the slope: for 0.58,-0.112 the second number is
    // negative, so " - " is followed by 0.112 and the text does not read "+ -0.112".
    in.relation = {r[0], r[1],
                   "log M = " + FormatTrimmedFixed(r[0], 9) + (r[1] < 0 ? " - " : " + ") +
                       FormatTrimmedFixed(std::fabs(r[1]), 9) + " M_bol (--mass-luminosity)"};
  }
  return in;
}

// The errors with parameters held fixed: the local fit of the run's
// measures (with the run's exclusions and weights) from the chosen start.
std::string FixedErrorsResult(const ErrorsRequest& request, const PairRun& run) {
  // The start also supplies the label, start.source, that both output forms show.
  const FitStart start = ChosenFitStart(request.fit, request.folder);
  FitModel model = OrbitFitModel(start.elements);
  // The absolute sigma of each measure when the weight tables give them,
  // else the run's relative weights.
  const PositionSigmas sigmas = ReadPositionSigmas(request.folder, run.measures);
  // The measures are the run's own whatever the start, so a start from a catalogue line changes
  // where the fit begins and not what it is fitted to.
  model.data.push_back(PositionData(*run.measures.set, sigmas.sigma));
  // Values have to be fixed before FitLocal, which decides from the model which parameters are
  // free.
  ApplyFixedValues(model, ChosenFixedValues(request.fit));
  const FitResult fit = FitLocal(model, {request.fit.absoluteSigma});
  std::optional<DynamicalParallaxInput> input;
  std::optional<DynamicalParallax> dynamical;
  if (request.dynamical) {
    // fit.parameters is indexed by element and holds fixed ones too, so P and a can be read here
    // even when --fix holds them.
    input = DynamicalInputOf(request, ReadPairInfo(request.folder), fit.parameters[kElementP].value,
                             fit.parameters[kElementA].value);
    // The covariance of a and P among the free parameters (0 for a fixed one).
    auto row = [&](int element) {
      for (std::size_t k = 0; k < fit.free.size(); ++k)
        if (fit.free[k] == element) return static_cast<Eigen::Index>(k);
      return Eigen::Index{-1};
    };
    const Eigen::Index ra = row(kElementA), rp = row(kElementP);
    // A fixed parameter has no error and so contributes 0. The test also keeps the index -1 from
    // reaching the matrix.
    auto cov = [&](Eigen::Index i, Eigen::Index j) {
      return i < 0 || j < 0 ? Extended{0} : fit.covariance(i, j);
    };
    // The order of the last three arguments is the variance of a, the variance of P, then their
    // covariance.
    dynamical = ComputeDynamicalParallax(*input, cov(ra, ra), cov(rp, rp), cov(ra, rp));
  }
  if (request.json) {
    // ordered_json keeps the order of insertion, so the added keys come after those of the fit.
    nlohmann::ordered_json json = FitResultJson(fit, start.source);
    json["positions_weighed_by"] = sigmas.source;
    if (dynamical) json["dynamical_parallax"] = DynamicalParallaxJson(*dynamical, *input);
    return json.dump(2) + "\n";
  }
  // The parentheses are needed because + binds tighter than the conditional operator; without them
  // the whole sum would become the condition.
  return "positions weighed by " + sigmas.source + "\n" + FitListing(fit, start.source) +
         (dynamical ? DynamicalParallaxText(*dynamical, *input) : std::string());
}

SubcommandAction AddErrorsOptions(CLI::App& command) {
  // The options are bound to these fields by reference, and the action's copy of the pointer keeps
  // them alive after this function returns.
  auto request = std::make_shared<ErrorsRequest>();
  AddFolderOption(command, request->folder);
  AddOutputOption(command, request->output);
  command.add_flag("--json", request->json, "Write the result as JSON (full precision)");
  // The empty description keeps CLI11 from adding the range to the help text; the limits are still
  // enforced.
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
  // The check parses the text just to accept or refuse it. The action parses it again, as the
  // request keeps the text so that an empty one can mean pair.txt.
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
  // These options select the local fit, so they decide which of the action's two paths runs.
  AddFitOptions(command, request->fit);
  command.add_flag("--dynamical-parallax", request->dynamical,
                   "Also the dynamical parallax: the parallax at which Kepler's mass sum equals "
                   "the masses of a mass-luminosity relation");
  command
      .add_option("--magnitudes", request->magnitudes,
                  "Apparent magnitudes of A and B for --dynamical-parallax (default: pair.txt's "
                  "magnitudes)")
      ->type_name("M1,M2");
  command
      .add_option("--bolometric-corrections", request->corrections,
                  "Bolometric corrections of A and B, M_bol = M - BC (default: pair.txt's "
                  "bolometric_corrections)")
      ->type_name("BC1,BC2");
  command
      .add_option("--mass-luminosity", request->relation,
                  "The relation log M = A + B M_bol for --dynamical-parallax (default 0.58,-0.112)")
      ->type_name("A,B");
  return [request] {
    // Never while a run rewrites the folder's files.
    const DirectoryLock lock(request->folder.directory, LockMode::kShared);
    // Both paths need the finished run, the local fit for its measures and the other for its
    // elements.
    const PairRun run = ReadFinishedRun(request->folder);
    // One of the three is enough. --start run is the default and so does not count, while --start
    // pair or a catalogue line does, even with nothing held fixed.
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
    // The option wins over pair.txt, which is not read for the parallax when the option is given.
    options.parallax = request->parallax.empty() ? ReadPairInfo(request->folder).parallax
                                                 : ParseParallax(request->parallax);
    options.monteCarlo.dataSets = request->monteCarlo;
    options.monteCarlo.seed = request->seed;
    // Without --gaussian the noise is drawn from the residuals, by bootstrap.
    options.monteCarlo.noise =
        request->gaussian ? MonteCarloNoise::kGaussian : MonteCarloNoise::kBootstrap;
    options.monteCarlo.threads = request->threads;
    auto progress = std::make_shared<ProgressLine>("Monte Carlo");
    // When the progress line is not active the callback stays unset.
    if (progress->active())
      options.monteCarlo.progress = [progress](long done, long total) {
        progress->Show(done, total);
      };
    const ElementErrors errors = ComputeElementErrors(run, options);
    progress.reset();  // erased before the result is written
    if (!request->dynamical) {
      WriteResult(request->output,
                  request->json ? JsonText(ElementErrorsJson(errors)) : ErrorsListing(errors));
      return 0;
    }
    // No parameter is held fixed on this path, so values and covariance are indexed directly by
    // element, without the row lookup of the local fit.
    const DynamicalParallaxInput input =
        DynamicalInputOf(*request, ReadPairInfo(request->folder), errors.values[kElementP],
                         errors.values[kElementA]);
    // Same argument order as in the local fit: variance of a, variance of P, covariance of the
    // two.
    const DynamicalParallax dynamical = ComputeDynamicalParallax(
        input, errors.covariance[kElementA][kElementA], errors.covariance[kElementP][kElementP],
        errors.covariance[kElementA][kElementP]);
    if (request->json) {
      // The parallax goes under the same key as in the local fit's JSON, so a reader finds it in
      // one place on either path.
      JsonDocument json = ElementErrorsJson(errors);
      json["dynamical_parallax"] = DynamicalParallaxJson(dynamical, input);
      WriteResult(request->output, JsonText(json));
    } else {
      WriteResult(request->output,
                  ErrorsListing(errors) + DynamicalParallaxText(dynamical, input));
    }
    return 0;
  };
}

}  // namespace

// The function is stored, not called, here: the options come into being when it is given a
// CLI::App.
extern const Subcommand kErrorsCommand{
    "errors",
    "Errors of the elements of a finished run: sigma, correlations, grade, mass sum, Monte Carlo",
    AddErrorsOptions};
