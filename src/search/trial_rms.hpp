#pragma once

#include "geometry/ephemeris.hpp"
#include "geometry/orbit_plane_points.hpp"
#include "geometry/thiele_innes.hpp"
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

// A trial orbit of the search, solved once: the orbit-plane coordinates of
// the observations in use (one Kepler solution each) and the Thiele-Innes
// coefficients fitted to them. It is the search record of the trial: its fit
// measure and its model positions come from it without solving again.
struct TrialOrbit {
  Extended e = 0;
  Extended T = 0;  // years from the epoch origin
  Extended P = 0;  // years
  OrbitPlanePoints points;
  ThieleInnesFit fit;

  // Model position at observation j (one in use): the same numbers as
  // PositionFromThieleInnes(obsEpoch[j], e, T, P, fit.coefficients).
  SkyPosition PositionAt(long j) const { return SkyPositionOf(points[j], fit.coefficients); }
};

// The search record of a trial orbit: its orbit-plane coordinates and the
// Thiele-Innes coefficients fitted to them (the fit's error is not used).
//   set, work  observations and the work rows of the Thiele-Innes fit
//   e, T, P    the trial (T years from the epoch origin, P years)
//   trial      returned: the trial with its coordinates and its fit
void MakeSearchRecord(const ObservationSet& set, Extended e, Extended T,
                      Extended P, TrialOrbit& trial);

// Fit measure of a solved trial.
// Returns sqrt(0.5 S / n) over the n observations in use, S the sum of the
// weighted squared residuals in separation and along the arc (arcsec), with
// the coefficients fitted for this trial; kRejectedFit (1e38) without looking
// at the residuals when |e - 1| < 1e-9, e > 10, P < 1, e < 0 or e > 0.99
// (e = 0.99 is admitted).
// Notes: a degenerate coefficient fit (fewer than three observations in
// use, a singular system) and a measure that comes out non-finite are
// rejected as well.
Extended TrialRms(const ObservationSet& set, const TrialOrbit& trial);

// The same from its model positions computed beforehand: positions[j] =
// trial.PositionAt(j) for every j in use. The same value to the bit.
Extended TrialRms(const ObservationSet& set, const TrialOrbit& trial,
                  const ObsArray<SkyPosition>& positions);

// True when the fit measure admits a trial by its e and P: not |e - 1| <
// 1e-9, e > 10, P < 1, e < 0 or e > 0.99 (e = 0.99 is admitted; a NaN e or P
// is admitted here and rejected by its fit or its measure).
bool TrialAdmitted(Extended e, Extended P);

// Fit measure of a trial orbit: MakeSearchRecord into `scratch`, then TrialRms.
//   scratch  work space for the trial; holds it afterwards when admitted
// A trial that TrialAdmitted rejects is not solved at all: kRejectedFit, and
// scratch is left as it was.
Extended OrbitTrialRms(const ObservationSet& set, TrialOrbit& scratch, Extended e,
                       Extended T, Extended P);

// OrbitTrialRms at the point reached by subtracting lambda step[m] from the
// m-th free element.
Extended TrialRmsAlongStep(const ObservationSet& set, TrialOrbit& scratch,
                           const FreeElements& free, Extended lambda, const SolutionVector& step,
                           Extended e, Extended T, Extended P);
