#pragma once

#include "geometry/apparent_motion.hpp"
#include "geometry/orbit_elements.hpp"
#include "platform/extended.hpp"

// Position of the companion relative to the primary in space.
struct SpacePoint {
  Extended x = 0;  // towards east
  Extended y = 0;  // towards north
  Extended z = 0;  // along the line of sight
};

// Position for a true anomaly.
//   a          semi-major axis (the unit of the result)
//   e          eccentricity
//   omega      argument of periastron, radians
//   nodeFromX  pi/2 - node: the node counted from the east axis, radians
//   incl       inclination, radians, the system's form
//   nu         true anomaly, radians
// Returns r (cos u cos N' - sin u sin N' cos i, cos u sin N' + sin u cos N'
// cos i, sin u sin i) with r = (1 - e^2) a / (1 + e cos nu), u = omega + nu:
// the same projection as the Thiele-Innes coefficients.
SpacePoint SpacePosition(Extended a, Extended e, Extended omega, Extended nodeFromX,
                         Extended incl, Extended nu);

// Apparent motion parameters that an orbit implies at an epoch.
//   orbit     Campbell elements; a in arcsec, angles radians (system's
//             inclination), T years from the epoch origin, P years
//   t         epoch, years from the epoch origin
//   parallax  arcsec; the true separation in AU is the one in arcsec
//             divided by it
// Returns rho0 (arcsec), theta0 (degrees), their rates per year from central
// differences over t -+ 1e-8 year, the radius of curvature of the apparent
// path (arcsec; 10000 when the motion is along the line to the primary), the
// radial velocity (km/s, from the rate of z), the mass a^3/P^2 (solar
// masses, a taken as AU, i.e. for unit parallax) and the parallax as given.
// Notes: the rate of the position angle is not reduced by whole turns, so a
// companion exactly at 0 degrees at t gives a rate near 360/(2e-8).
// Orbits with e >= 1 are not supported, and an orbit whose parameters come
// out non-finite (a zero period, for one) has no defined motion: both give
// the "no motion" set of all zeros with the radius 10000, which the fit
// measure of apparent motion rejects.
ApparentMotion ApparentMotionFromOrbit(const CampbellElements& orbit, Extended t,
                                       Extended parallax);
