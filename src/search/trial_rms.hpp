#pragma once

#include "geometry/orbit_elements.hpp"
#include "numeric/design_rows.hpp"
#include "observations/observation_set.hpp"
#include "observations/work_areas.hpp"

// Which of e, T and P are free; the free ones are numbered 1 ... count() in
// this order, and every vector of the search uses that numbering.
struct FreeElements {
  bool e = true;
  bool T = true;
  bool P = true;
  int count() const { return int{e} + int{T} + int{P}; }
};

// Fit measure of a trial orbit of the search.
//   set, work  observations and the work rows of the Thiele-Innes fit
//   e, T, P    the trial (T years from the epoch origin, P years)
// Returns sqrt(0.5 S / n) over the n observations in use, S the sum of the
// weighted squared residuals in separation and along the arc (arcsec), with
// the coefficients fitted for this trial; kRejectedFit (1e38) without looking
// at the residuals when |e - 1| < 1e-9, e > 10, P < 1, e < 0 or e > 0.99
// (e = 0.99 is admitted).
// Notes: a degenerate coefficient fit (fewer than three observations in
// use, a singular system) and a measure that comes out non-finite are
// rejected as well.
Extended OrbitTrialRms(const ObservationSet& set, WorkAreas& work, Extended e, Extended T,
                       Extended P);

// OrbitTrialRms at the point reached by subtracting lambda step[m] from the
// m-th free element.
Extended TrialRmsAlongStep(const ObservationSet& set, WorkAreas& work, const FreeElements& free,
                           Extended lambda, const SolutionVector& step, Extended e, Extended T,
                           Extended P);

// A search record of a trial: a = 0, e, T, P, the fitted coefficients, the
// angle slots 0.
OrbitElements MakeSearchRecord(const ObservationSet& set, WorkAreas& work, Extended e,
                               Extended T, Extended P);
