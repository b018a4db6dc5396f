/*
 * Computes the likelihood of position measures. The constructors fix the weights of the measures
 * in use, SumOfSquares weighs an orbit's residuals with them, and LogLikelihood turns that sum
 * into a logarithm.
 */
#include "posterior/posterior_likelihood.hpp"

#include <cmath>
#include <limits>

#include "motion/report_residuals.hpp"

MeasuresLikelihood::MeasuresLikelihood(const ObservationSet& set, Extended unitWeightError)
    : set_(std::make_shared<const ObservationSet>(set)), unitWeightError_(unitWeightError) {
  // Two passes, because k needs the complete total: weights 1 and 3 give k = 2 / 4 = 0.5 and are
  // stored as 0.5 and 1.5.
  long inUse = 0;
  Extended weightInUse = 0;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    ++inUse;
    weightInUse += set.obsWeight[i];
  }
  // k scales the weights in use to a mean of 1, as the report does.
  const Extended k = inUse > 0 && weightInUse > 0 ? inUse / weightInUse : 0;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    measures_.push_back({i, k * set.obsWeight[i]});
  }
}

MeasuresLikelihood::MeasuresLikelihood(const ObservationSet& set,
                                       const std::vector<Extended>& sigma)
    : set_(std::make_shared<const ObservationSet>(set)), unitWeightError_(1) {
  // Measures count from 1 but sigma from 0; excluded measures are skipped before their sigma is
  // read.
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    measures_.push_back({i, 1 / sigma[static_cast<std::size_t>(i - 1)]});
  }
}

Extended MeasuresLikelihood::SumOfSquares(const OrbitElements& record) const {
  Extended sum = 0;
  for (const Measure& m : measures_) {
    const ObservationResidual r = ResidualOf(record, *set_, m.index);
    sum += m.weight * m.weight * (r.dRho * r.dRho + r.arc * r.arc);
  }
  // One test at the end suffices: the squares cannot cancel an infinity, and a NaN persists
  // through the sum.
  return std::isfinite(sum) ? sum : std::numeric_limits<Extended>::infinity();
}

Extended MeasuresLikelihood::LogLikelihood(const ModelPoint& point) const {
  const Extended sum = SumOfSquares(point.record);
  if (!std::isfinite(sum)) return -std::numeric_limits<Extended>::infinity();
  if (unitWeightError_ > 0) return -sum / (2 * unitWeightError_ * unitWeightError_);
  const Extended residuals = static_cast<Extended>(Residuals());
  // With 10 measures N is 20 and the floor 2e-11, so S = 0 gives about 246 instead of infinity.
  const Extended floor = residuals * kSmallestUnitWeightError * kSmallestUnitWeightError;
  return -0.5L * residuals * std::log(sum + floor);
}
