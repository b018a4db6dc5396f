#pragma once

#include "geometry/ephemeris.hpp"
#include "platform/extended.hpp"

// A point of the plane of the sky relative to the primary, in arcsec: the
// rectangular coordinates of a position angle counted from north through
// east.
struct SkyPoint {
  Extended east = 0;   // rho sin theta
  Extended north = 0;  // rho cos theta
};

// The point of a separation and position angle.
//   position  rho (arcsec), theta (degrees, north through east)
// Returns (rho sin theta, rho cos theta); rho = 0 gives the origin.
SkyPoint SkyPointOf(const SkyPosition& position);

// A rectangle of the sky with sides along east and north, arcsec; a box
// that holds nothing has least > most.
struct SkyBox {
  Extended leastEast = 1;
  Extended mostEast = -1;
  Extended leastNorth = 1;
  Extended mostNorth = -1;

  bool Empty() const { return leastEast > mostEast; }
  // Grows the box to hold the point.
  void Include(const SkyPoint& p);
  Extended Width() const { return Empty() ? 0 : mostEast - leastEast; }
  Extended Height() const { return Empty() ? 0 : mostNorth - leastNorth; }
};
