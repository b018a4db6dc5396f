#pragma once

#include "geometry/orbit_elements.hpp"
#include "platform/extended.hpp"

// Normalised coordinates of the companion in its orbit plane (semi-major
// axis 1, X towards periastron).
struct OrbitPlanePoint {
  Extended X = 0;
  Extended Y = 0;
};

// Position of the companion relative to the primary on the sky.
struct SkyPosition {
  Extended rho = 0;    // separation, in the unit of the coefficients (arcsec)
  Extended theta = 0;  // position angle, degrees, north through east, in [0, 360]
};

// Orbit-plane coordinates at an epoch.
//   t  epoch, years from the epoch origin
//   e  eccentricity, >= 0
//   T  epoch of periastron, years from the epoch origin
//   P  period, years, > 0
// Returns X = cos E - e, Y = sqrt|1 - e^2| sin E for e < 1, and
// X = e - cosh E, Y = sqrt|1 - e^2| sinh E for e >= 1, with E the anomaly
// of M = (t - T) 2 pi / P from SolveKepler.
// Notes: for e = 1 exactly the hyperbolic functions of the elliptic solution
// are taken, as the solver and these formulas meet there. cos E and sin E
// come from SineAndCosine.
OrbitPlanePoint OrbitPlaneCoordinates(Extended t, Extended e, Extended T, Extended P);

// Sky position of an orbit-plane point for the given coefficients.
// Notes: a companion due north has theta 0, due east 90; at rho = 0 the
// angle is 0.
SkyPosition SkyPositionOf(const OrbitPlanePoint& point, const ThieleInnesConstants& c);

// Position at epoch t from explicit coefficients in arcsec.
SkyPosition PositionFromThieleInnes(Extended t, Extended e, Extended T, Extended P,
                                    const ThieleInnesConstants& c);

// Position from an element record: the coefficients (direction cosines) are
// multiplied by |a| first, so a negative a gives the positions of |a| and a
// search record (a = 0) gives rho = 0.
SkyPosition PositionFromElements(const OrbitElements& record, Extended t);

// Position from a search record: its fitted coefficients as they stand.
SkyPosition PositionFromSearchRecord(const OrbitElements& record, Extended t);
