/*
 * Builds the linear equations of one search step from central differences. SearchRecordKeys lists
 * the trials to solve, and once they are solved AddSearchEquations turns their kept positions into
 * two rows per observation, the caller passing each returned count on to the next call.
 */
#include "search/search_equations.hpp"

#include "geometry/ephemeris.hpp"
#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"

long SearchRecordKeys(const FreeElements& free, Extended e, Extended T, Extended P,
                      TrialKey* keys) {
  const Extended half = kDerivativeStep / 2;
  long n = 0;
  if (free.e) {
    keys[n++] = {e - half, T, P};
    // With only e and P free, the pair of P follows directly at keys[2] and keys[3].
    keys[n++] = {e + half, T, P};
  }
  if (free.T) {
    keys[n++] = {e, T - half, P};
    keys[n++] = {e, T + half, P};
  }
  if (free.P) {
    keys[n++] = {e, T, P - half};
    keys[n++] = {e, T, P + half};
  }
  return n;
}

long AddSearchEquations(const ObservationSet& set, const SearchRecords& records, long j, long n,
                        ExtendedRowList& rows) {
  ++n;
  const Extended w = set.obsWeight[j];
  const Extended rho = set.obsRho[j];
  ExtendedDesignRow& rhoRow = rows[2 * n - 1];
  ExtendedDesignRow& thetaRow = rows[2 * n];
  const SkyPosition& c = records.base->positions[j];
  const long k = records.free.count();
  for (long m = 1; m <= k; ++m) {
    const SkyPosition& minus = records.minus[m]->positions[j];
    const SkyPosition& plus = records.plus[m]->positions[j];
    rhoRow[m] = w * (plus.rho - minus.rho) / kDerivativeStep;
    // The pair lies one whole step apart, hence the undivided divisor; kPi * rho / 180 turns
    // degrees into arc.
    thetaRow[m] = w * WrapHalfTurn(plus.theta - minus.theta) * kPi * rho / (kDerivativeStep * 180);
  }
  // Computed minus observed, the sign that fits a step subtracted from the elements.
  rhoRow[k + 1] = w * (c.rho - rho);
  thetaRow[k + 1] = w * ReduceAngleDifference(c.theta - set.obsTheta[j]) * kPi * rho / 180;
  return n;
}
