/*
 * Refines an orbit by damped least squares. RefitElements keeps one accepted orbit p with its sum
 * of squares; each pass linearises the residuals about p, tests for the minimum with the undamped
 * step, then tries damped steps until one lowers the sum. Trials go through
 * WithPositiveEccentricity and Inadmissible before their residuals are computed, and p changes
 * only with a lower sum. The damping carries over between passes, and NearestForm rewrites the
 * result relative to the start.
 */
#include "errors/orbit_refit.hpp"

#include <Eigen/QR>
#include <array>
#include <cmath>

#include "errors/residual_jacobian.hpp"

namespace {

using ScaledMatrix = Eigen::Matrix<Extended, Eigen::Dynamic, kElementCount>;
using Step = Eigen::Matrix<Extended, kElementCount, 1>;

// x less whole multiples of `period`, into (-period / 2, period / 2] around 0.
Extended Centred(Extended x, Extended period) { return x - period * std::ceil(x / period - 0.5L); }

// Why an orbit cannot be taken as a step; kNone when it can.
StepRefusal Inadmissible(const ElementVector& p) {
  for (Extended x : p)
    if (!std::isfinite(x)) return StepRefusal::kNotFinite;
  // Negated comparisons refuse e = 1 and P = 0 themselves along with the values beyond them.
  if (!(p[kElementE] < 1)) return StepRefusal::kEccentricity;
  if (!(p[kElementP] > 0)) return StepRefusal::kPeriod;
  return StepRefusal::kNone;
}

// The most frequent refusal of those counted (the first in enum order on a tie).
StepRefusal MostFrequent(const std::array<int, 5>& counts) {
  // Slot 0 is kNone, and the strict comparison keeps the earlier reason on a tie: counts {0, 3, 0,
  // 0, 3} give kEccentricity.
  std::size_t best = 0;
  for (std::size_t k = 1; k < counts.size(); ++k)
    if (counts[k] > counts[best]) best = k;
  return counts[best] > 0 ? static_cast<StepRefusal>(best) : StepRefusal::kNone;
}

Extended SumOfSquares(const ResidualVector& r) { return r.squaredNorm(); }

}  // namespace

ElementVector WithPositiveEccentricity(ElementVector p) {
  if (p[kElementE] < 0) {
    // For example e = -0.1, omega = 30, T = 2000, P = 10 becomes e = 0.1, omega = 210, T = 2005.
    p[kElementE] = -p[kElementE];
    p[kElementOmega] += 180;
    p[kElementT] += p[kElementP] / 2;
  }
  p[kElementA] = std::fabs(p[kElementA]);
  return p;
}

ElementVector NearestForm(const ElementVector& elements, const ElementVector& reference) {
  ElementVector p = elements;
  const Extended period = std::fabs(p[kElementP]);
  // A zero period would divide by zero in Centred. With P = 10, T = 2031 and a reference of 2000,
  // ceil(3.1 - 0.5) = 3 periods come off, giving 2001.
  if (period > 0 && std::isfinite(period))
    p[kElementT] = reference[kElementT] + Centred(p[kElementT] - reference[kElementT], period);
  // cos i alone enters the positions: i, -i and i + 360 are one orbit.
  Extended i = std::fmod(std::fabs(p[kElementI]), 360.0L);
  if (i > 180) i = 360 - i;
  p[kElementI] = i;
  // Node and omega must move by the same half turns to stay one orbit: Node 200 against 10 gives
  // one half turn, so Node becomes 20 and omega drops by 180. Whole turns are then taken off omega
  // alone.
  const Extended halfTurns = std::ceil((p[kElementNode] - reference[kElementNode]) / 180 - 0.5L);
  p[kElementNode] -= 180 * halfTurns;
  p[kElementOmega] -= 180 * halfTurns;
  p[kElementOmega] =
      reference[kElementOmega] + Centred(p[kElementOmega] - reference[kElementOmega], 360);
  return p;
}

RefitResult RefitElements(const ObservationSet& set, const ElementVector& start) {
  RefitResult result;
  ElementVector p = WithPositiveEccentricity(start);
  ResidualJacobian at = JacobianOfResiduals(set, p);
  Extended sum = SumOfSquares(at.residuals);
  Extended damping = kRefitStartDamping;
  result.elements = NearestForm(p, start);
  result.sumOfSquares = sum;
  // Leaves stop at its default, kStartNotFinite, with no iterations counted.
  if (!std::isfinite(sum) || !at.jacobian.allFinite()) return result;
  result.stop = RefitStop::kIterationLimit;

  for (result.iterations = 1; result.iterations <= kRefitIterations; ++result.iterations) {
    // The first pass reuses the Jacobian already computed for the check of the start.
    if (result.iterations > 1) at = JacobianOfResiduals(set, p);
    if (!at.jacobian.allFinite()) {
      result.stop = RefitStop::kDerivativesNotFinite;
      break;
    }
    Step norms = at.jacobian.colwise().norm().transpose();
    // An all-zero column keeps a divisor of 1 instead of dividing by zero.
    for (int k = 0; k < kElementCount; ++k)
      if (!(norms(k) > 0)) norms(k) = 1;
    const ScaledMatrix scaled = at.jacobian * norms.cwiseInverse().asDiagonal();
    const Eigen::Index rows = scaled.rows();

    // The undamped step tells whether the minimum has been reached.
    const Step gaussNewton = scaled.colPivHouseholderQr().solve(-at.residuals);
    // The squared length of J d is the fall in the sum that the linear model predicts. The test
    // uses <= so that a sum of exactly 0 also converges.
    const Extended decrease = (scaled * gaussNewton).squaredNorm();
    if (decrease <= kRefitTolerance * sum) {
      result.converged = true;
      result.stop = RefitStop::kConverged;
      break;
    }

    bool lowered = false;
    std::array<int, 5> refusals{};
    while (!lowered && damping <= kRefitLargestDamping) {
      Eigen::Matrix<Extended, Eigen::Dynamic, kElementCount> stacked(rows + kElementCount,
                                                                     kElementCount);
      stacked << scaled,
          std::sqrt(damping) * Eigen::Matrix<Extended, kElementCount, kElementCount>::Identity();
      ResidualVector rhs = ResidualVector::Zero(rows + kElementCount);
      rhs.head(rows) = -at.residuals;
      const Step scaledStep = stacked.colPivHouseholderQr().solve(rhs);
      ElementVector trial = p;
      // The step is in units of the scaled columns; dividing by the norms returns it to each
      // element's own unit.
      for (int k = 0; k < kElementCount; ++k) trial[k] += scaledStep(k) / norms(k);
      // Must come before the admissibility test, so that a step to e = -0.02 is tried as 0.02,
      // while one to -1.2 is refused as 1.2.
      trial = WithPositiveEccentricity(trial);
      StepRefusal refusal = Inadmissible(trial);
      if (refusal == StepRefusal::kNone) {
        const Extended trialSum = SumOfSquares(WeightedResiduals(set, trial));
        if (std::isfinite(trialSum) && trialSum < sum) {
          p = trial;
          sum = trialSum;
          lowered = true;
        } else {
          refusal = std::isfinite(trialSum) ? StepRefusal::kSumRose : StepRefusal::kNotFinite;
        }
      }
      ++refusals[static_cast<std::size_t>(refusal)];
      damping = lowered ? damping / 10 : damping * 10;
    }
    if (!lowered) {
      // p and sum still hold the last accepted orbit here, so the result stays usable as the last
      // iterate.
      result.stop = RefitStop::kNoLowerStep;
      result.refusal = MostFrequent(refusals);
      break;
    }
  }
  result.elements = NearestForm(p, start);
  result.sumOfSquares = sum;
  // When the loop runs out, its counter stands one past the limit, at 101 for 100 passes.
  if (result.iterations > kRefitIterations) result.iterations = kRefitIterations;
  return result;
}
