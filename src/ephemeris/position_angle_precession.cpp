/*
 * Gives the first-order turn of a position angle between two equinoxes; swapping them flips its
 * sign.
 */
#include "ephemeris/position_angle_precession.hpp"

#include <cmath>

#include "numeric/constants.hpp"

Extended PositionAnglePrecession(Extended raDegrees, Extended decDegrees, Extended fromEquinox,
                                 Extended toEquinox) {
  if (std::fabs(decDegrees) >= 90) return 0;
  const Extended ra = raDegrees * kPi / 180;
  const Extended dec = decDegrees * kPi / 180;
  // At right ascension 90 and declination 60, 50 years give 20.04 * 2 * 50 / 3600, about 0.557
  // degrees.
  return kPrecessionInDeclination * std::sin(ra) / std::cos(dec) * (toEquinox - fromEquinox) / 3600;
}
