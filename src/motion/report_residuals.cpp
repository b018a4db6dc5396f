/*
 * Computes how far observations lie from an orbit and condenses this into the two fit measures of
 * the report. A first pass sums the weights in use, because their mean must be known before the
 * second pass can scale them. The second pass also covers excluded observations and can hand the
 * residuals to the caller.
 */
#include "motion/report_residuals.hpp"

#include <cmath>

#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"

ObservationResidual ResidualOf(const OrbitElements& record, const ObservationSet& set, long i) {
  ObservationResidual r;
  r.model = PositionFromElements(record, set.obsEpoch[i]);
  // Residuals are observed minus computed.
  r.dRho = set.obsRho[i] - r.model.rho;
  r.dTheta = ReduceAngleDifference(set.obsTheta[i] - r.model.theta);
  // One degree at a separation of 2 is an arc of about 0.035.
  r.arc = r.dTheta * kPi * set.obsRho[i] / 180;
  return r;
}

ReportFitMeasures ComputeReportFitMeasures(const OrbitElements& record, const ObservationSet& set,
                                           std::vector<ObservationResidual>* residuals) {
  ReportFitMeasures fit;
  Extended weightInUse = 0;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    ++fit.inUse;
    weightInUse += set.obsWeight[i];
  }
  // Weights 1 and 3 give k = 2 / 4, which scales them to 0.5 and 1.5 with mean 1.
  fit.k = fit.inUse > 0 && weightInUse > 0 ? fit.inUse / weightInUse : 0;
  Extended sumInUse = 0;
  Extended sumAll = 0;
  if (residuals != nullptr) residuals->clear();
  for (long i = 1; i <= set.obsCount; ++i) {
    const ObservationResidual r = ResidualOf(record, set, i);
    const Extended squares = r.dRho * r.dRho + r.arc * r.arc;
    const Extended w = set.obsWeight[i];
    if (set.obsExcluded[i] == 0) sumInUse += (fit.k * w) * (fit.k * w) * squares;
    sumAll += w * w * squares;
    // Excluded observations are stored as well, so observation i stands at place i - 1.
    if (residuals != nullptr) residuals->push_back(r);
  }
  if (fit.k > 0) fit.rms = std::sqrt(0.5L / fit.inUse * sumInUse);
  if (set.obsCount > 0) fit.rmsAll = std::sqrt(0.5L / set.obsCount * sumAll);
  return fit;
}
