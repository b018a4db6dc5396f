/*
 * Converts a separation and position angle to rectangular sky coordinates, and grows a box point
 * by point.
 */
#include "figures/sky_point.hpp"

#include "numeric/constants.hpp"
#include "numeric/sine_cosine.hpp"

SkyPoint SkyPointOf(const SkyPosition& position) {
  const SineCosine angle = SineAndCosine(position.theta * kPi / 180);
  return {position.rho * angle.sine, position.rho * angle.cosine};
}

void SkyBox::Include(const SkyPoint& p) {
  // The first point must replace the starting sides: growing from them, east = 5 would leave
  // leastEast at 1.
  if (Empty()) {
    leastEast = mostEast = p.east;
    leastNorth = mostNorth = p.north;
    return;
  }
  if (p.east < leastEast) leastEast = p.east;
  if (p.east > mostEast) mostEast = p.east;
  if (p.north < leastNorth) leastNorth = p.north;
  if (p.north > mostNorth) mostNorth = p.north;
}
