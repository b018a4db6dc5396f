#include "search/search_equations.hpp"

#include "geometry/ephemeris.hpp"
#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"

void MakeSearchRecords(const ObservationSet& set, const FreeElements& free, Extended e,
                       Extended T, Extended P, const TrialOrbit* solvedBase, SearchRecords& r) {
  r.free = free;
  if (solvedBase != nullptr) {
    r.base = solvedBase;
  } else {
    MakeSearchRecord(set, e, T, P, r.ownBase);
    r.base = &r.ownBase;
  }
  const Extended half = kDerivativeStep / 2;
  long m = 0;
  if (free.e) {
    ++m;
    MakeSearchRecord(set, e - half, T, P, r.minus[m]);
    MakeSearchRecord(set, e + half, T, P, r.plus[m]);
  }
  if (free.T) {
    ++m;
    MakeSearchRecord(set, e, T - half, P, r.minus[m]);
    MakeSearchRecord(set, e, T + half, P, r.plus[m]);
  }
  if (free.P) {
    ++m;
    MakeSearchRecord(set, e, T, P - half, r.minus[m]);
    MakeSearchRecord(set, e, T, P + half, r.plus[m]);
  }
}

long AddSearchEquations(const ObservationSet& set, const SearchRecords& records, long j, long n,
                        ExtendedRowList& rows) {
  ++n;
  const Extended w = set.obsWeight[j];
  const Extended rho = set.obsRho[j];
  ExtendedDesignRow& rhoRow = rows[2 * n - 1];
  ExtendedDesignRow& thetaRow = rows[2 * n];
  const SkyPosition c = records.base->PositionAt(j);
  const long k = records.free.count();
  for (long m = 1; m <= k; ++m) {
    const SkyPosition minus = records.minus[m].PositionAt(j);
    const SkyPosition plus = records.plus[m].PositionAt(j);
    rhoRow[m] = w * (plus.rho - minus.rho) / kDerivativeStep;
    thetaRow[m] = w * WrapHalfTurn(plus.theta - minus.theta) * kPi * rho / (kDerivativeStep * 180);
  }
  rhoRow[k + 1] = w * (c.rho - rho);
  thetaRow[k + 1] = w * ReduceAngleDifference(c.theta - set.obsTheta[j]) * kPi * rho / 180;
  return n;
}
