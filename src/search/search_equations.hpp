#pragma once

#include "numeric/design_rows.hpp"
#include "observations/observation_set.hpp"
#include "observations/work_areas.hpp"
#include "search/trial_evaluator.hpp"
#include "search/trial_rms.hpp"

// Step of the numerical derivatives, the same absolute step for e, T and P.
inline constexpr Extended kDerivativeStep = 1e-7L;

// The records of one iteration: the trial itself and, for every free
// element, the trials at that element -+ h/2, each solved once with the
// model positions of the observations in use (TrialEvaluator).
struct SearchRecords {
  FreeElements free;
  const SolvedTrial* base = nullptr;
  OneBased<const SolvedTrial*, 3> minus{};
  OneBased<const SolvedTrial*, 3> plus{};
};

// The trials of the records of (e, T, P): for every free element m in the
// order e, T, P, the trial at that element - h/2 and the one at + h/2, the
// other two elements unchanged. keys[2 (m - 1)] is the minus, keys[2 m - 1]
// the plus trial of m. Returns 2k.
long SearchRecordKeys(const FreeElements& free, Extended e, Extended T, Extended P,
                      TrialKey* keys);

// Fills the two design rows of observation j, the n-th observation in use
// (counting from 1; n is the count before this one):
//   row 2n - 1  w d(rho)/d(element) for each free element, then w (rho_c - rho)
//   row 2n      w d(theta)/d(element) as arcsec along the observed separation,
//               then w (theta_c - theta) likewise
// The differences of the minus and plus records are corrected by one turn
// where they straddle the 0/360 seam. Returns n + 1.
long AddSearchEquations(const ObservationSet& set, const SearchRecords& records, long j, long n,
                        ExtendedRowList& rows);
