#pragma once

#include "numeric/design_rows.hpp"
#include "observations/observation_set.hpp"
#include "observations/work_areas.hpp"
#include "search/trial_rms.hpp"

// Step of the numerical derivatives, the same absolute step for e, T and P.
inline constexpr Extended kDerivativeStep = 1e-7L;

// The records of one iteration: the trial itself and, for every free
// element, the trials at that element -+ h/2, each solved once.
struct SearchRecords {
  FreeElements free;
  const TrialOrbit* base = nullptr;  // ownBase, or the same trial solved before
  TrialOrbit ownBase;
  OneBased<TrialOrbit, 3> minus;
  OneBased<TrialOrbit, 3> plus;
};

// Solves the base trial (e, T, P) and the minus and plus trials of every
// free element into `records` (1 + 2k Thiele-Innes fits, one Kepler solution
// per observation in use and trial).
//   solvedBase  the trial (e, T, P) solved already for the observations in
//               use, or nullptr: records.base points to it, and it is not
//               solved again (2k fits)
void MakeSearchRecords(const ObservationSet& set, const FreeElements& free, Extended e,
                       Extended T, Extended P, const TrialOrbit* solvedBase,
                       SearchRecords& records);

// Fills the two design rows of observation j, the n-th observation in use
// (counting from 1; n is the count before this one):
//   row 2n - 1  w d(rho)/d(element) for each free element, then w (rho_c - rho)
//   row 2n      w d(theta)/d(element) as arcsec along the observed separation,
//               then w (theta_c - theta) likewise
// The differences of the minus and plus records are corrected by one turn
// where they straddle the 0/360 seam. Returns n + 1.
long AddSearchEquations(const ObservationSet& set, const SearchRecords& records, long j, long n,
                        ExtendedRowList& rows);
