#pragma once

#include "geometry/orbit_elements.hpp"
#include "numeric/design_rows.hpp"
#include "observations/observation_set.hpp"
#include "observations/work_areas.hpp"
#include "search/trial_rms.hpp"

// Step of the numerical derivatives, the same absolute step for e, T and P.
inline constexpr Extended kDerivativeStep = 1e-7L;

// The records of one iteration: the trial itself and, for every free
// element, the trials at that element -+ h/2.
struct SearchRecords {
  FreeElements free;
  OrbitElements base;
  OneBased<OrbitElements, 3> minus;
  OneBased<OrbitElements, 3> plus;
};

// Makes the base record and the minus and plus records of every free
// element (1 + 2k Thiele-Innes fits).
SearchRecords MakeSearchRecords(const ObservationSet& set, WorkAreas& work,
                                const FreeElements& free, Extended e, Extended T, Extended P);

// Fills the two design rows of observation j, the n-th observation in use
// (counting from 1; n is the count before this one):
//   row 2n - 1  w d(rho)/d(element) for each free element, then w (rho_c - rho)
//   row 2n      w d(theta)/d(element) as arcsec along the observed separation,
//               then w (theta_c - theta) likewise
// The differences of the minus and plus records are corrected by one turn
// where they straddle the 0/360 seam. Returns n + 1.
long AddSearchEquations(const ObservationSet& set, const SearchRecords& records, long j, long n,
                        ExtendedRowList& rows);
