/*
 * Finds the observation that fits a trial orbit worst and takes it out of use. A search fits
 * coefficients to the orbit, makes one pass each for the scatter in separation and in angle, and
 * in a third pass ranks the observations by their larger normalised residual. It leaves the
 * winner's residuals in a record owned by the caller, which the exclusion prints, so the search
 * has to come first and both need the same record.
 */
#include "motion/outlier_screening.hpp"

#include <cmath>
#include <string>

#include "geometry/ephemeris.hpp"
#include "geometry/orbit_plane_points.hpp"
#include "geometry/thiele_innes.hpp"
#include "numeric/angle_reduction.hpp"
#include "numeric/sorts.hpp"
#include "platform/console.hpp"
#include "platform/number_format.hpp"

namespace {

// |residual| / scatter, or 0 where the scatter gives no measure.
Extended Normalised(Extended residual, Extended scatter) {
  // Written as a negation so that a NaN scatter also gives 0.
  if (!(scatter > 0) || !std::isfinite(scatter)) return 0;
  return std::fabs(residual) / scatter;
}

}  // namespace

ScatterPositions ScatterQuantilePositions(long n) {
  const auto position = [n](Extended q) {
    // For n = 10 the products 1.5866 and 8.4134 give positions 1 and 8. For n = 2 both positions
    // are 1, which makes the scatter 0.
    long p = static_cast<long>(std::trunc(static_cast<Extended>(n) * q));
    if (p < 1) p = 1;
    if (p > n) p = n;
    return p;
  };
  return {position(kScatterLowQuantile), position(kScatterHighQuantile)};
}

Extended RobustScatter(ObsArray<Extended>& residuals, long n) {
  // Sorting loses the link between a residual and its observation, so the ranking has to form the
  // residuals anew.
  SortReals(residuals, n);
  const ScatterPositions p = ScatterQuantilePositions(n);
  return (residuals[p.hi] - residuals[p.lo]) * 0.5L;
}

WorstCandidate FindWorstObservation(const ObservationSet& set, WorkAreas& work,
                                    WorstObservation& worst, Extended e, Extended T, Extended P) {
  // One Kepler solution per observation, for the fit and the positions.
  OrbitPlanePoints points;
  ComputeOrbitPlanePoints(set, e, T, P, points);
  const ThieleInnesConstants c =
      FitThieleInnes(set, points).coefficients;
  // The model position of each observation in use, computed once for the
  // three passes below.
  ObsArray<SkyPosition> model;
  long n = 0;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    // Places of excluded observations stay unset, so the later passes must skip the same ones.
    model[i] = SkyPositionOf(points[i], c);
    work.workArray[++n] = (model[i].rho - set.obsRho[i]) * set.obsWeight[i];
  }
  WorstCandidate found;
  // With n = 0 both quantile positions would be 0, in front of the first residual.
  if (n == 0) return found;
  const Extended rhoScatter = RobustScatter(work.workArray, n);

  // The work array can be filled again, since the separation scatter has already been taken from
  // it.
  n = 0;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    work.workArray[++n] =
        ReduceAngleDifference(model[i].theta - set.obsTheta[i]) * set.obsWeight[i];
  }
  const Extended thetaScatter = RobustScatter(work.workArray, n);

  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    const Extended dRho = std::fabs(model[i].rho - set.obsRho[i]);
    // The absolute raw difference is reduced, so one above 180 degrees shows
    // as a negative residual.
    const Extended dTheta = ReduceAngleDifference(std::fabs(model[i].theta - set.obsTheta[i]));
    // Normalised drops the sign: 350 against 10 degrees is reduced to -20 and counts as 20.
    const Extended z = std::fmax(Normalised(dRho, rhoScatter), Normalised(dTheta, thetaScatter));
    // When no normalised residual is above 0, worstIndex stays -1 and worst keeps what it held
    // before.
    if (z > found.maxNormResidual) {
      found.maxNormResidual = z;
      found.worstIndex = static_cast<std::int16_t>(i);
      worst.worstThetaResidual = dTheta;
      worst.worstRhoResidual = dRho;
    }
  }
  return found;
}

// The index must be that of a stored observation, not the -1 of a search that found none, and code
// must differ from 0, since 0 marks an observation in use.
void ExcludeObservation(ObservationSet& set, const WorstObservation& worst, std::int16_t index,
                        std::int16_t code) {
  std::string line = "N=";
  AppendInteger(line, index, 3);
  line += " Ep= ";
  AppendFixed(line, set.obsEpoch[index] + set.epochOrigin, 10, 5);
  line += "  d rho=";
  AppendFixed(line, worst.worstRhoResidual, 10, 5);
  line += " d theta=";
  AppendFixed(line, worst.worstThetaResidual, 10, 5);
  ActiveConsole().WriteLine(line);
  set.obsExcluded[index] = code;
}
