/*
 * Turns the residuals of an orbit model into figure points, one per residual, and tallies used and
 * excluded measures separately.
 */
#include "analysis/residual_figure.hpp"

#include "analysis/residuals.hpp"

ResidualFigure MakeResidualFigure(const OrbitModel& model, const ObservationSet& measures) {
  ResidualFigure figure;
  const ResidualSet residuals = ComputeResiduals(model, measures);
  for (const MeasureResidual& r : residuals.measures) {
    ResidualPoint p;
    p.index = r.index;
    // Stored epochs count from epochOrigin; adding it back gives the calendar year, so 2 with
    // origin 2000 becomes 2002.
    p.epoch = measures.obsEpoch[r.index] + measures.epochOrigin;
    p.inUse = r.inUse;
    p.dRho = r.residual.dRho;
    p.arc = r.residual.arc;
    (p.inUse ? figure.inUseCount : figure.excludedCount) += 1;
    figure.points.push_back(p);
  }
  return figure;
}

ResidualFigure MakeResidualFigure(const PairRun& run) {
  return MakeResidualFigure(*run.model, *run.measures.set);
}
