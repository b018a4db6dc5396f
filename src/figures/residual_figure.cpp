/*
 * Turns measures and an orbit into the points of the residual figure, along two paths. For a run's
 * own model the residuals come from ComputeResiduals and are copied over with their exclusions.
 * For another orbit, one ephemeris row is computed per measure and subtracted here.
 */
#include "figures/residual_figure.hpp"

#include "ephemeris/ephemeris_table.hpp"
#include "pair/residuals.hpp"
#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"
#include "platform/run_error.hpp"

ResidualFigure MakeResidualFigure(const OrbitModel& model, const ObservationSet& measures) {
  ResidualFigure figure;
  const ResidualSet residuals = ComputeResiduals(model, measures);
  for (const MeasureResidual& r : residuals.measures) {
    ResidualPoint p;
    p.index = r.index;
    // The set holds epochs relative to its epochOrigin; adding it gives the calendar year.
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

ResidualFigure MakeResidualFigure(const EphemerisOrbit& orbit, const ObservationSet& measures,
                                  const std::string& file) {
  if (measures.obsCount == 0)
    StopRun(RunErrorCode::kDataError,
            file + " holds no measures to compare with the orbit of " + orbit.source);
  ResidualFigure figure;
  figure.orbitName = orbit.name;
  figure.orbitSource = orbit.source;
  std::vector<Extended> epochs;
  // The set's arrays are read from 1 to obsCount while epochs fills from 0, so measure i becomes
  // entry i - 1; the row lookup below depends on this order.
  for (long i = 1; i <= measures.obsCount; ++i)
    epochs.push_back(measures.obsEpoch[i] + measures.epochOrigin);
  const Ephemeris ephemeris = ComputeEphemeris(orbit, epochs, {});
  figure.precessed = ephemeris.equinox == EquinoxReference::kOfDate;
  for (long i = 1; i <= measures.obsCount; ++i) {
    const EphemerisRow& row = ephemeris.rows[static_cast<std::size_t>(i - 1)];
    ResidualPoint p;
    p.index = i;
    p.epoch = row.epoch;
    p.dRho = measures.obsRho[i] - row.rho;
    // As ResidualOf takes a run's residual in position angle.
    p.arc =
        ReduceAngleDifference(measures.obsTheta[i] - row.theta) * kPi * measures.obsRho[i] / 180;
    // Here inUse keeps its default of true, so excludedCount stays 0.
    ++figure.inUseCount;
    figure.points.push_back(p);
  }
  return figure;
}
