/*
 * Solves a trial orbit and reduces its misfit to a single number that the search can compare. A
 * trial passes the limits on e and P, then gets its points and its fit, and last its residuals are
 * summed; a failure at any of these stages yields kRejectedFit instead of an error. Both forms of
 * TrialRms share one summing loop and differ only in where the positions come from.
 */
#include "search/trial_rms.hpp"

#include <cmath>

#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"

namespace {

constexpr Extended kParabolaGuard = 1e-9L;
constexpr Extended kLargestEccentricity = 10;
constexpr Extended kShortestPeriod = 1;
constexpr Extended kLargestSearchEccentricity = 0.99L;

}  // namespace

void MakeSearchRecord(const ObservationSet& set, Extended e, Extended T,
                      Extended P, TrialOrbit& trial) {
  trial.e = e;
  trial.T = T;
  trial.P = P;
  ComputeOrbitPlanePoints(set, e, T, P, trial.points);
  trial.fit = FitThieleInnes(set, trial.points);
}

bool TrialAdmitted(Extended e, Extended P) {
  // Written as a negated list of rejections because comparisons with a NaN are false; a list of
  // accepted ranges would turn a NaN away here.
  return !(std::fabs(e - 1) < kParabolaGuard || e > kLargestEccentricity || P < kShortestPeriod ||
           e < 0 || e > kLargestSearchEccentricity);
}

namespace {

// The sum of TrialRms over the positions positionAt(j) of the observations
// in use, in their order.
template <class PositionAt>
Extended RmsOfPositions(const ObservationSet& set, const TrialOrbit& trial,
                        PositionAt&& positionAt) {
  // Repeated here since MakeSearchRecord solves a trial without asking for admission.
  if (!TrialAdmitted(trial.e, trial.P)) return kRejectedFit;
  if (!trial.fit.valid) return kRejectedFit;
  Extended sum = 0;
  long n = 0;
  for (long j = 1; j <= set.obsCount; ++j) {
    if (set.obsExcluded[j] != 0) continue;
    ++n;
    const SkyPosition c = positionAt(j);
    const Extended rho = set.obsRho[j];
    const Extended w = set.obsWeight[j];
    Extended dRho = c.rho - rho;
    Extended dTheta = ReduceAngleDifference(c.theta - set.obsTheta[j]) * kPi * rho / 180;
    dRho = dRho * w;
    dTheta = dTheta * w;
    sum = sum + dRho * dRho + dTheta * dTheta;
  }
  // Each observation adds two squares, hence the 0.5: one observation with both weighted residuals
  // 0.1 gives sqrt(0.5 * 0.02 / 1) = 0.1.
  const Extended rms = std::sqrt(0.5L * sum / n);
  return std::isfinite(rms) ? rms : kRejectedFit;
}

}  // namespace

Extended TrialRms(const ObservationSet& set, const TrialOrbit& trial) {
  return RmsOfPositions(set, trial, [&](long j) { return trial.PositionAt(j); });
}

Extended TrialRms(const ObservationSet& set, const TrialOrbit& trial,
                  const ObsArray<SkyPosition>& positions) {
  return RmsOfPositions(set, trial, [&](long j) -> const SkyPosition& { return positions[j]; });
}

Extended OrbitTrialRms(const ObservationSet& set, TrialOrbit& scratch, Extended e,
                       Extended T, Extended P) {
  if (!TrialAdmitted(e, P)) return kRejectedFit;
  MakeSearchRecord(set, e, T, P, scratch);
  return TrialRms(set, scratch);
}

Extended TrialRmsAlongStep(const ObservationSet& set, TrialOrbit& scratch,
                           const FreeElements& free, Extended lambda, const SolutionVector& step,
                           Extended e, Extended T, Extended P) {
  long m = 0;
  // m advances only for free elements: with T fixed, P takes step[2].
  if (free.e) e = e - lambda * step[++m];
  if (free.T) T = T - lambda * step[++m];
  if (free.P) P = P - lambda * step[++m];
  return OrbitTrialRms(set, scratch, e, T, P);
}
