#pragma once

#include "geometry/apparent_motion.hpp"
#include "geometry/orbit_elements.hpp"
#include "platform/extended.hpp"

// Keplerian elements of a relative orbit from a state vector.
struct StateElements {
  Extended a = 0;      // semi-major axis, in the unit of the position (< 0: hyperbola)
  Extended e = 0;      // eccentricity
  Extended omega = 0;  // argument of periastron, radians, [0, 2 pi)
  Extended node = 0;   // position angle of the node (north through east), radians, [0, 2 pi]
  Extended incl = 0;   // radians, the system's form
  Extended T = 0;      // epoch of periastron relative to the epoch of the state vector
  Extended E = 0;      // eccentric (hyperbolic) anomaly at that epoch
};

// Elements from position (x, y, z) and velocity (vx, vy, vz) in a frame with
// x east, y north, z along the line of sight; k = sqrt(GM) in the units of
// the vector (AU and years: k^2 = 4 pi^2 M).
// Notes: an orbit in the plane of the sky (sin i = 0) keeps omega = 0 and
// incl = 0, and its node becomes pi/2. The result is undefined (non-finite)
// for k = 0, for exactly parabolic motion and for e = 1; callers test it.
StateElements ElementsFromStateVector(Extended x, Extended y, Extended z, Extended vx,
                                      Extended vy, Extended vz, Extended k);

// The element record of the orbit implied by a set of apparent motion
// parameters at the epoch origin (relative epoch 0).
//   motion  the eight parameters; the companion is taken in front of the
//           sky plane or in it (z >= 0)
//   epoch   accepted for the caller's convenience and not used
// Returns a record with a in arcsec, e, T (years, -P < T <= 0 for e < 1),
// P (years), the coefficients for a = 1, omega, node and incl (radians),
// and T again in periastronCopy.
// Notes: a set for which no orbit is defined — no apparent motion (v = 0), a
// mass of 0 or below, exactly parabolic motion, e = 1, or any element that
// comes out non-finite — gives RejectedOrbitRecord(), which every fit
// measure of orbits rejects.
OrbitElements OrbitFromApparentMotion(const ApparentMotion& motion, Extended epoch);

// The record returned for a set of motion parameters with no orbit: all
// slots 0 except e = 1, so that the parabola guard (and P = 0 < 1 year)
// rejects it.
OrbitElements RejectedOrbitRecord();
