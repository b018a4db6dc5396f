/*
 * Turns an orbit and its measures into residuals through one call of ComputeReportFitMeasures,
 * repackages the answer measure by measure, and flattens the measures in use into the vector of
 * the fit.
 */
#include "pair/residuals.hpp"

ResidualSet ComputeResiduals(const OrbitModel& model, const ObservationSet& set) {
  ResidualSet result;
  if (set.obsCount <= 0) return result;
  std::vector<ObservationResidual> residuals;
  const ReportFitMeasures fit = ComputeReportFitMeasures(model.record, set, &residuals);
  result.inUseCount = fit.inUse;
  result.k = fit.k;
  if (fit.k > 0) result.rms = fit.rms;
  result.rmsAll = fit.rmsAll;
  for (long i = 1; i <= set.obsCount; ++i) {
    MeasureResidual m;
    m.index = i;
    m.inUse = set.obsExcluded[i] == 0;
    // The filled vector counts from 0 while the set's arrays count from 1, so measure 1 takes
    // residuals[0].
    m.residual = residuals[static_cast<std::size_t>(i - 1)];
    m.weight = set.obsWeight[i];
    if (m.inUse) {
      // For example, k = 0.5 and weight 3 give kw = 1.5, which turns a dRho of 0.2 into 0.3.
      const Extended kw = fit.k * m.weight;
      m.weightedDRho = kw * m.residual.dRho;
      m.weightedArc = kw * m.residual.arc;
    }
    result.measures.push_back(m);
  }
  return result;
}

std::vector<Extended> WeightedResidualVector(const ResidualSet& residuals) {
  std::vector<Extended> vector;
  vector.reserve(2 * static_cast<std::size_t>(residuals.inUseCount));
  for (const MeasureResidual& m : residuals.measures) {
    if (!m.inUse) continue;
    vector.push_back(m.weightedDRho);
    vector.push_back(m.weightedArc);
  }
  return vector;
}
