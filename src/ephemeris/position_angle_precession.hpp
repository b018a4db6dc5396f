#pragma once

#include "platform/extended.hpp"

// The change of a position angle between two equinoxes: the direction of
// north turns as the pole precesses, while the pair itself stays put.

// Annual general precession in declination, arcsec per year.
inline constexpr Extended kPrecessionInDeclination = 20.04L;

// The precession of a position angle.
//   raDegrees, decDegrees  the pair's position (J2000), degrees
//   fromEquinox, toEquinox years
// Returns theta(to) - theta(from) in degrees:
//   n sin(alpha) sec(delta) (to - from) / 3600, n = kPrecessionInDeclination.
// Notes: the first-order formula, good to a few 0.001 degrees over a
// century away from the poles; at a pole (|delta| = 90) the position angle
// has no precession of its own and the caller must not ask (sec delta is
// infinite there): it returns 0 for |delta| >= 90.
Extended PositionAnglePrecession(Extended raDegrees, Extended decDegrees, Extended fromEquinox,
                                 Extended toEquinox);
