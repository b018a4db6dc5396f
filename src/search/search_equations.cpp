#include "search/search_equations.hpp"

#include "geometry/ephemeris.hpp"
#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"

SearchRecords MakeSearchRecords(const ObservationSet& set, WorkAreas& work,
                                const FreeElements& free, Extended e, Extended T, Extended P) {
  SearchRecords r;
  r.free = free;
  r.base = MakeSearchRecord(set, work, e, T, P);
  const Extended half = kDerivativeStep / 2;
  long m = 0;
  if (free.e) {
    ++m;
    r.minus[m] = MakeSearchRecord(set, work, e - half, T, P);
    r.plus[m] = MakeSearchRecord(set, work, e + half, T, P);
  }
  if (free.T) {
    ++m;
    r.minus[m] = MakeSearchRecord(set, work, e, T - half, P);
    r.plus[m] = MakeSearchRecord(set, work, e, T + half, P);
  }
  if (free.P) {
    ++m;
    r.minus[m] = MakeSearchRecord(set, work, e, T, P - half);
    r.plus[m] = MakeSearchRecord(set, work, e, T, P + half);
  }
  return r;
}

long AddSearchEquations(const ObservationSet& set, const SearchRecords& records, long j, long n,
                        ExtendedRowList& rows) {
  ++n;
  const Extended t = set.obsEpoch[j];
  const Extended w = set.obsWeight[j];
  const Extended rho = set.obsRho[j];
  ExtendedDesignRow& rhoRow = rows[2 * n - 1];
  ExtendedDesignRow& thetaRow = rows[2 * n];
  const SkyPosition c = PositionFromSearchRecord(records.base, t);
  const long k = records.free.count();
  for (long m = 1; m <= k; ++m) {
    const SkyPosition minus = PositionFromSearchRecord(records.minus[m], t);
    const SkyPosition plus = PositionFromSearchRecord(records.plus[m], t);
    rhoRow[m] = w * (plus.rho - minus.rho) / kDerivativeStep;
    thetaRow[m] = w * WrapHalfTurn(plus.theta - minus.theta) * kPi * rho / (kDerivativeStep * 180);
  }
  rhoRow[k + 1] = w * (c.rho - rho);
  thetaRow[k + 1] = w * ReduceAngleDifference(c.theta - set.obsTheta[j]) * kPi * rho / 180;
  return n;
}
