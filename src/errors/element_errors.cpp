/*
 * Estimates the errors of the seven elements by treating the fit as linear around the reported
 * orbit. ErrorsOf does the work for both entry points: it takes the residuals and their Jacobian,
 * inverts the normal matrix, scales the inverse by s^2, and derives sigmas and correlations from
 * it. Flags, grade, mass sum and Monte Carlo follow in that order, because they read the figures
 * filled in before them. ComputeElementErrors first checks that the run is usable and afterwards
 * adds what the weights rest on, which ElementErrorsAt leaves unset.
 */
#include "errors/element_errors.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "errors/least_squares_covariance.hpp"
#include "errors/mass_sum.hpp"
#include "errors/monte_carlo.hpp"
#include "errors/orbit_grade.hpp"
#include "errors/residual_jacobian.hpp"
#include "pair/weights_in_effect.hpp"
#include "numeric/angle_reduction.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"

namespace {

// omega and T are not separately determined beyond this correlation or
// this error of omega (degrees).
constexpr Extended kDegenerateCorrelation = 0.99L;
constexpr Extended kLargestOmegaError = 30;
// An orbit within this many degrees of face-on (i = 0 or 180).
constexpr Extended kFaceOnInclination = 5;

// A figure for a sentence, without the field's blanks.
std::string Figure(Extended x, int decimals) {
  // Only positive infinity reads "infinite"; NaN fails the comparison and, like negative infinity,
  // reads "undefined".
  if (!std::isfinite(x)) return x > 0 ? "infinite" : "undefined";
  const std::string field = FormatFixed(x, 0, decimals);
  return field.substr(field.find_first_not_of(' '));
}

constexpr const char* kNotFinite =
    "the residuals of the elements or their derivatives are not finite (P = 0?); a run of orbit "
    "writes no such report";

// Each measure gives two residuals against seven elements: 3 measures leave -1 degrees of freedom,
// 4 leave 1.
std::string TooFewInUse(long n) {
  return std::to_string(n) + " measures in use leave 2n - 7 = " + std::to_string(2 * n - 7) +
         " degrees of freedom; the errors of the seven elements need at least 4 measures in use";
}

Extended Correlation(const ElementMatrix& inverse, const std::array<bool, kElementCount>& known,
                     int i, int j) {
  if (i == j) return 1;
  // An undetermined element has no meaningful variance to divide by, so its correlations are 0.
  // The negated comparisons also catch a NaN on the diagonal.
  if (!known[i] || !known[j] || !(inverse[i][i] > 0) || !(inverse[j][j] > 0)) return 0;
  const Extended r = inverse[i][j] / std::sqrt(inverse[i][i] * inverse[j][j]);
  // Rounding can carry the quotient slightly past 1 in size for nearly dependent elements.
  return std::clamp<Extended>(r, -1, 1);
}

// Computes g^T M g, the variance of a combination of the elements with gradient g, still without
// the factor s^2. Rounding can leave a tiny negative sum, which is raised to 0 because the caller
// takes its square root.
Extended QuadraticForm(const ElementMatrix& m, const ElementVector& g) {
  Extended sum = 0;
  for (int i = 0; i < kElementCount; ++i)
    for (int j = 0; j < kElementCount; ++j) sum += g[i] * m[i][j] * g[j];
  return std::max<Extended>(sum, 0);
}

// The mean longitude at the epoch origin t0 and its gradient:
// omega + 360 (t0 - T) / P, plus the node for a direct orbit or less it for
// a retrograde one when the node is not determined apart from omega.
void MeanLongitude(ElementErrors& errors, const ElementMatrix& inverse, bool withNode) {
  const ElementVector& v = errors.values;
  const Extended P = v[kElementP];
  const Extended sinceT = errors.meanEpoch - v[kElementT];
  ElementVector gradient{};
  // The derivative of 360 (t0 - T) / P by P. With P = 10 and T five years before t0, the orbit has
  // advanced 180 degrees since periastron; the gradient is -18 degrees per year of P and, on the
  // next line, -36 per year of T.
  gradient[kElementP] = -360 * sinceT / (P * P);
  gradient[kElementT] = -360 / P;
  gradient[kElementOmega] = 1;
  Extended longitude = v[kElementOmega] + 360 * sinceT / P;
  if (withNode) {
    // An inclination of exactly 90 counts as direct.
    const Extended sense = v[kElementI] <= 90 ? 1 : -1;
    gradient[kElementNode] = sense;
    longitude += sense * v[kElementNode];
  }
  // Only the value is reduced to one turn; whole turns are constants and leave the gradient as it
  // is.
  errors.meanLongitude = ReduceToFullTurn(longitude);
  // The inverse is unscaled, so s enters here once. Its off-diagonal terms let the large opposing
  // errors of omega and T cancel, which is why this error can stay small when theirs do not.
  errors.meanLongitudeError = errors.unitWeightError * std::sqrt(QuadraticForm(inverse, gradient));
}

// Reads sigma, correlation and determined, so all three must be filled before the call.
void AddFlags(ElementErrors& errors, const ElementMatrix& inverse) {
  const ElementVector& v = errors.values;
  const Extended corrOmegaT = errors.correlation[kElementOmega][kElementT];
  const Extended corrNodeOmega = errors.correlation[kElementNode][kElementOmega];
  // An undetermined omega has correlation 0 but an infinite sigma, so the second test is the one
  // that catches it.
  const bool smallE = std::fabs(corrOmegaT) > kDegenerateCorrelation ||
                      errors.sigma[kElementOmega] > kLargestOmegaError;
  // The distance to the nearer of 0 and 180 degrees: i = 177 gives 3, which counts as face-on.
  const Extended fromFaceOn = std::min(v[kElementI], 180 - v[kElementI]);
  const bool faceOn = std::fabs(fromFaceOn) < kFaceOnInclination ||
                      std::fabs(corrNodeOmega) > kDegenerateCorrelation ||
                      !errors.determined[kElementNode];
  const std::string epoch = Figure(errors.meanEpoch, 2);
  if (smallE) {
    errors.flags.push_back("omega and T not separately determined: e = " + Figure(v[kElementE], 4) +
                           " (corr(omega, T) = " + Figure(corrOmegaT, 4) +
                           ", sigma(omega) = " + Figure(errors.sigma[kElementOmega], 1) +
                           " degrees); the mean longitude at " + epoch + " is given instead");
  }
  if (faceOn) {
    const bool nearlyFaceOn = std::fabs(fromFaceOn) < kFaceOnInclination;
    errors.flags.push_back(
        "Node and omega not separately determined: i = " + Figure(v[kElementI], 2) + " degrees" +
        (nearlyFaceOn ? " (nearly face-on)" : "") + ", corr(Node, omega) = " +
        Figure(corrNodeOmega, 4) + "; the mean longitude at " + epoch + " is given instead");
  }
  // One mean longitude serves both cases; the node enters only when it cannot be told apart from
  // omega.
  if (smallE || faceOn) MeanLongitude(errors, inverse, faceOn);
  // Names the undetermined elements that the sentences above do not already cover, so that none is
  // reported twice. An undetermined P, for example, gets its own flag.
  for (int k = 0; k < kElementCount; ++k) {
    const bool explained = (smallE && (k == kElementOmega || k == kElementT)) ||
                           (faceOn && (k == kElementNode || k == kElementOmega));
    if (!errors.determined[k] && !explained)
      errors.flags.push_back(std::string(kElementNames[k]) + " not determined by the measures");
  }
}

// The errors for ComputeElementErrors and ElementErrorsAt; `where` starts
// the messages ("pairs/x/output.txt: " or nothing).
ElementErrors ErrorsOf(const ObservationSet& set, const ReportElements& elements,
                       const ElementErrorOptions& options, const std::string& where) {
  ElementErrors errors;
  errors.inUse = MeasuresInUse(set);
  errors.excluded = set.obsCount - errors.inUse;
  errors.degreesOfFreedom = 2 * errors.inUse - kElementCount;
  // Stops before any derivative is taken, since the errors rest on a positive number of degrees of
  // freedom. The message prefix is empty for measures given directly.
  if (errors.degreesOfFreedom <= 0)
    StopRun(RunErrorCode::kDataError, where + TooFewInUse(errors.inUse));
  errors.values = ElementVectorOf(elements);
  errors.meanEpoch = set.epochOrigin;

  const ResidualJacobian at = JacobianOfResiduals(set, errors.values, options.stepScale);
  // Checked before the inversion, so that no NaN or infinity spreads into the covariance and
  // everything derived from it.
  if (!at.residuals.allFinite() || !at.jacobian.allFinite())
    StopRun(RunErrorCode::kDataError, where + kNotFinite);
  errors.unitWeightError = UnitWeightErrorOf(at.residuals);
  const LeastSquaresCovariance c = CovarianceOfJacobian(at.jacobian);
  errors.conditionNumber = c.conditionNumber;
  errors.determined = c.determined;
  const Extended s2 = errors.unitWeightError * errors.unitWeightError;
  for (int i = 0; i < kElementCount; ++i) {
    // The inner maximum keeps a diagonal entry rounded below 0 from giving a NaN. Undetermined
    // elements get infinity whatever the inverse holds for them.
    errors.sigma[i] = c.determined[i] ? std::sqrt(std::max<Extended>(s2 * c.inverseNormal[i][i], 0))
                                      : std::numeric_limits<Extended>::infinity();
    for (int j = 0; j < kElementCount; ++j) {
      errors.covariance[i][j] = s2 * c.inverseNormal[i][j];
      // From (J^T J)^-1, so that exact measures (s = 0) keep their correlations.
      errors.correlation[i][j] = Correlation(c.inverseNormal, c.determined, i, j);
    }
  }
  AddFlags(errors, c.inverseNormal);

  errors.grade = GradeOrbit(set, errors.values, errors.sigma);
  // Needs the grade just computed, and its sentence comes after those about undetermined elements.
  if (PeriodNotConstrained(errors.grade)) {
    errors.flags.push_back(
        "period not constrained: the measures in use span " + Figure(errors.grade.spanPeriods, 2) +
        " of a period (sigma(P)/P = " + Figure(errors.grade.relativeErrorP, 3) + ")");
  }
  if (options.parallax)
    errors.mass = MassSumOf(errors.values, errors.covariance, errors.sigma, *options.parallax);
  if (options.monteCarlo.dataSets > 0) {
    errors.monteCarlo = RunMonteCarlo(set, errors.values, errors.unitWeightError, options.parallax,
                                      options.monteCarlo);
  }
  return errors;
}

}  // namespace

std::optional<std::string> ElementErrorsProblem(const PairRun& run) {
  // The state is tested first because the measures and the report are dereferenced below, which
  // relies on a complete run.
  if (run.state != RunState::kComplete) return run.problem;
  const long n = MeasuresInUse(*run.measures.set);
  if (2 * n - kElementCount <= 0) return run.report->path + ": " + TooFewInUse(n);
  return std::nullopt;
}

ElementErrors ComputeElementErrors(const PairRun& run, const ElementErrorOptions& options) {
  // Once this test passes, the set and the report can be dereferenced.
  if (const std::optional<std::string> problem = ElementErrorsProblem(run))
    StopRun(RunErrorCode::kDataError, *problem);
  const ObservationSet& set = *run.measures.set;
  ElementErrors errors = ErrorsOf(set, run.report->elements, options, run.report->path + ": ");
  errors.weights =
      WeightBasisOf(ReadWeightsInEffect(run.folder, set), set, errors.degreesOfFreedom);
  return errors;
}

WeightBasis WeightBasisOf(const WeightsInEffect& weights, const ObservationSet& set,
                          long degreesOfFreedom) {
  WeightBasis basis;
  const std::vector<Extended> sigmas = MeasureSigmas(weights, set);
  // Returns the defaults, with absoluteSigmas false and zero figures, when there is nothing to
  // take sigmas from.
  if (!weights.tables || sigmas.empty()) return basis;
  basis.absoluteSigmas = true;
  Extended weightInUse = 0;
  long inUse = 0;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    weightInUse += set.obsWeight[i];
    ++inUse;
  }
  // The reciprocal of the mean weight in use: weights 2 and 4 have mean 3, so k is 1/3 and k w
  // averages 1. It is 0 when the weights sum to nothing.
  const Extended k = weightInUse > 0 ? inUse / weightInUse : 0;
  Extended sum = 0;
  bool first = true;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    const Extended sigma = sigmas[static_cast<std::size_t>(i)];
    // The first measure in use sets both limits; starting from the default 0, the minimum would
    // never leave 0.
    basis.lowestSigma = first ? sigma : std::min(basis.lowestSigma, sigma);
    basis.highestSigma = first ? sigma : std::max(basis.highestSigma, sigma);
    first = false;
    const Extended kws = k * set.obsWeight[i] * sigma;
    // The factor 2 counts the two residuals of a measure. Four measures of equal weight with sigma
    // 0.01 give a sum of 0.0008; with nu = 1 the prediction is about 0.028 arcsec.
    sum += 2 * kws * kws;
  }
  if (degreesOfFreedom > 0) basis.expectedUnitWeightError = std::sqrt(sum / degreesOfFreedom);
  return basis;
}

ElementErrors ElementErrorsAt(const ObservationSet& set, const ReportElements& elements,
                              const ElementErrorOptions& options) {
  return ErrorsOf(set, elements, options, "");
}
