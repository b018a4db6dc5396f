#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "errors/refit_stop.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "pair/report_reader.hpp"
#include "pair/weights_in_effect.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// The uncertainties of the seven Campbell elements of a finished run.
//
// The elements are taken in the report's convention and units, always in
// this order (the order of every vector and matrix below):
//   P      period, years
//   T      epoch of periastron, calendar year with fraction
//   e      eccentricity
//   a      semi-major axis, arcsec
//   i      inclination, degrees, usual form (< 90 direct motion)
//   Node   position angle of the node, degrees
//   omega  argument of periastron, degrees
enum ElementIndex : int {
  kElementP = 0,
  kElementT,
  kElementE,
  kElementA,
  kElementI,
  kElementNode,
  kElementOmega,
};
inline constexpr int kElementCount = 7;

// The elements as the report labels them, and their units.
inline constexpr const char* kElementNames[kElementCount] = {"P", "T",    "e",    "a",
                                                             "i", "Node", "omega"};
inline constexpr const char* kElementUnits[kElementCount] = {"yr",  "yr",  "",   "arcsec",
                                                             "deg", "deg", "deg"};

using ElementVector = std::array<Extended, kElementCount>;
using ElementMatrix = std::array<ElementVector, kElementCount>;

// The quality grade of an orbit and the figures it rests on.
struct OrbitGrade {
  char grade = 'C';              // 'A' well determined, 'B' constrained, 'C' preliminary
  Extended spanPeriods = 0;      // epochs of the measures in use spanned, in periods
  Extended largestPhaseGap = 0;  // degrees of mean anomaly, around the whole orbit
  Extended relativeErrorP = 0;   // sigma(P) / P
  Extended relativeErrorA = 0;   // sigma(a) / a
  Extended errorE = 0;           // sigma(e)
};

// The mass sum of a pair from its orbit and a parallax.
struct MassSum {
  Parallax parallax;   // mas, with its error when known
  Extended value = 0;  // M = (a / parallax)^3 / P^2, solar masses (parallax in arcsec)
  Extended error = 0;  // solar masses, from the covariance of a and P and the parallax error
};

// The 16th, 50th and 84th percentiles of a quantity over the converged
// refits of a Monte Carlo run.
struct Percentiles {
  Extended p16 = 0;
  Extended p50 = 0;
  Extended p84 = 0;
};

// How the synthetic data sets of a Monte Carlo run are made.
enum class MonteCarloNoise {
  kBootstrap,  // the residuals of the measures in use, resampled with replacement
  kGaussian,   // Gaussian noise of the error of unit weight s
};

// One synthetic data set, refitted.
struct MonteCarloRefit {
  ElementVector elements{};  // the refitted elements, in the form nearest the reported ones
  bool converged = false;    // false: the refit failed, `elements` is its last iterate
  int iterations = 0;        // damped least-squares iterations taken
  RefitStop stop = RefitStop::kConverged;  // why the refit ended
  StepRefusal refusal = StepRefusal::kNone;
  // The mass sum of the refit with the parallax drawn for the data set
  // (solar masses); only with a parallax, a converged refit and a drawn
  // parallax above 0.
  std::optional<Extended> mass;
};

// The result of a Monte Carlo run.
struct MonteCarloResult {
  long dataSets = 0;
  std::uint64_t seed = 0;
  MonteCarloNoise noise = MonteCarloNoise::kBootstrap;
  std::vector<MonteCarloRefit> refits;  // data set k at index k, whatever the threads
  long failed = 0;                      // refits that did not converge
  // Why refits failed: each stop met (RefitStopText) with the number of
  // refits that met it, the most frequent first.
  std::vector<std::pair<std::string, long>> failures;
  // Over the converged refits; nothing when none converged.
  std::optional<std::array<Percentiles, kElementCount>> percentiles;
  // Over the refits with a mass; nothing without a parallax or a mass.
  std::optional<Percentiles> mass;
};

// What a Monte Carlo run is asked for.
struct MonteCarloOptions {
  long dataSets = 0;       // N; 0: no Monte Carlo run
  std::uint64_t seed = 0;  // S: data set k draws from a generator seeded from (S, k)
  MonteCarloNoise noise = MonteCarloNoise::kBootstrap;
  int threads = 0;  // threads to refit on; 0: every processor the process may use
  // Called now and then on the calling thread with the data sets done so
  // far and N, last with N of N; may be empty.
  std::function<void(long done, long total)> progress;
};

// What ComputeElementErrors is asked for beyond the covariance.
struct ElementErrorOptions {
  // Multiplies every step of the difference quotients of the Jacobian
  // (DifferenceSteps); 1 for the documented steps.
  Extended stepScale = 1;
  // The mass sum is computed when a parallax is given.
  std::optional<Parallax> parallax;
  MonteCarloOptions monteCarlo;
};

// What the weights of a run's measures rest on.
struct WeightBasis {
  // True when the folder's vesa3.res gave the weights: 1/sigma^2 of sigmas
  // in arcsec (absolute), capped and scaled to a mean of 1; false: every
  // measure weighs 1 and no sigma is known.
  bool absoluteSigmas = false;
  Extended lowestSigma = 0;   // arcsec, of the measures in use
  Extended highestSigma = 0;  // arcsec
  // The error of unit weight s that those sigmas predict for the residuals
  // as the fit weights them (k w per measure, k the reciprocal of the mean
  // weight in use): sqrt(sum over the measures in use of 2 (k w sigma)^2 / nu),
  // arcsec. s / expected near 1 says the sigmas fit the scatter.
  Extended expectedUnitWeightError = 0;
};

// The covariance of the elements at the minimum of the fit.
struct ElementErrors {
  ElementVector values{};      // the elements as the report prints them
  ElementMatrix covariance{};  // s^2 (J^T J)^-1, in the units above
  ElementVector sigma{};       // square roots of the diagonal
  ElementMatrix correlation{};
  Extended unitWeightError = 0;  // s, arcsec
  long degreesOfFreedom = 0;     // nu = 2n - 7
  long inUse = 0;                // measures in use (n)
  long excluded = 0;             // measures excluded by the run
  // Of the weighted Jacobian J, its columns scaled to unit length (so that
  // the units of the elements do not enter); +infinity when J has not full
  // rank.
  Extended conditionNumber = 0;
  // Elements that are not separately determined (small e: omega and T;
  // a face-on orbit: Node and omega), each with a sentence for the reader.
  std::vector<std::string> flags;
  // When omega and T are not separately determined: the error of the mean
  // longitude at the mean epoch, degrees. (Also when Node and omega are not,
  // see meanLongitude.)
  std::optional<Extended> meanLongitudeError;
  OrbitGrade grade;

  // False for an element the measures do not determine at all (an exactly
  // circular or exactly face-on orbit, say): its sigma is then +infinity,
  // its correlations 0 (1 with itself), and `covariance` is the
  // pseudo-inverse, which is right for every combination of the elements
  // that is determined (positions, the mean longitude).
  std::array<bool, kElementCount> determined{};
  // The mean longitude itself when its error is given, degrees in
  // [0, 360): omega + 360 (t0 - T) / P, with the node added (i < 90) or
  // subtracted (i > 90) when Node and omega are not separately determined
  // either. At the epoch meanEpoch.
  std::optional<Extended> meanLongitude;
  Extended meanEpoch = 0;  // t0 of the report, calendar year
  // With a parallax.
  std::optional<MassSum> mass;
  // With options.monteCarlo.dataSets > 0.
  std::optional<MonteCarloResult> monteCarlo;
  // For the run of a pair's folder (ComputeElementErrors); nothing for
  // measures given directly.
  std::optional<WeightBasis> weights;
};

// The seven elements of a report in the order above, and back.
ElementVector ElementVectorOf(const ReportElements& elements);
ReportElements ReportElementsOf(const ElementVector& values);

// The measures in use (obsExcluded = 0) of a set.
long MeasuresInUse(const ObservationSet& set);

// Why the errors of a run cannot be computed: the run's problem when it is
// not complete, or too few measures in use (n <= 3, so nu = 2n - 7 <= 0).
// Nothing when they can (but see ComputeElementErrors on elements no run
// writes).
std::optional<std::string> ElementErrorsProblem(const PairRun& run);

// The errors of the elements of a finished run.
//   run      a complete run (ReadFinishedRun)
//   options  the steps of the Jacobian, a parallax, a Monte Carlo run
// Returns the covariance at the reported orbit, taken as the minimum of the
// report's RMS (the residuals of ComputeResiduals), with its derived
// figures, the flags, the grade and what the options ask for.
// Notes: stops with the data error (65) and ElementErrorsProblem's sentence
// when there is one, and with the data error when the residuals or their
// derivatives are not finite (elements no run writes, P = 0 say). Never a
// NaN: see `determined`, the flags and
// meanLongitudeError for orbits whose elements are not all determined.
ElementErrors ComputeElementErrors(const PairRun& run, const ElementErrorOptions& options = {});

// What the weights of a set rest on.
//   weights           ReadWeightsInEffect of the set's folder
//   set               the measures with weights and exclusions
//   degreesOfFreedom  nu = 2n - 7 of the measures in use
// Returns absoluteSigmas false (and zeros) without tables.
WeightBasis WeightBasisOf(const WeightsInEffect& weights, const ObservationSet& set,
                          long degreesOfFreedom);

// The same for measures and elements given directly (tests, simulations).
//   set       measures with weights and exclusions, epochs relative to
//             set.epochOrigin; more than 3 in use
//   elements  the orbit, taken as the minimum of the fit
// Stops with the data error when 3 measures or fewer are in use or the
// residuals or their derivatives are not finite.
ElementErrors ElementErrorsAt(const ObservationSet& set, const ReportElements& elements,
                              const ElementErrorOptions& options = {});
