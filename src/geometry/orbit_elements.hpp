#pragma once

#include <array>

#include "platform/extended.hpp"

// The four Thiele-Innes coefficients of an orbit, in the system's order.
// With the normalised coordinates X, Y of the companion in its orbit plane
//   rho sin theta (east)  = sinCoefX X + sinCoefY Y
//   rho cos theta (north) = cosCoefX X + cosCoefY Y
// In the usual notation (x = A X + F Y north, y = B X + G Y east) they are
// B, A, G, F.
struct ThieleInnesConstants {
  Extended sinCoefX = 0;
  Extended cosCoefX = 0;
  Extended sinCoefY = 0;
  Extended cosCoefY = 0;
};

// An orbit record of 18 slots. Two kinds are told apart only by the routine
// that reads them:
//   - element records (Campbell elements): `a` is the semi-major axis in
//     arcsec and the coefficients are those for a = 1 (direction cosines);
//     evaluated with PositionFromElements;
//   - search records (a trial of the orbit search): `a` = 0 and the
//     coefficients are the fitted ones in arcsec; the angle slots are 0;
//     evaluated with PositionFromSearchRecord.
// Epochs are years from the epoch origin, angles radians; `incl` is the
// system's inclination, the supplement of the textbook one.
struct OrbitElements {
  Extended a = 0;
  Extended e = 0;
  Extended T = 0;  // epoch of periastron
  Extended P = 0;  // period, years
  ThieleInnesConstants coefficients;
  Extended omega = 0;  // argument of periastron
  Extended node = 0;   // position angle of the node
  Extended incl = 0;
  Extended periastronCopy = 0;  // T again, in records rebuilt from apparent motion
  std::array<Extended, 6> unread{};
};

// Campbell elements of one orbit: e, T (years from the epoch origin), P
// (years), a (arcsec) and the angles incl (system's form), node and omega in
// radians.
struct CampbellElements {
  Extended e = 0;
  Extended T = 0;
  Extended P = 0;
  Extended a = 0;
  Extended incl = 0;
  Extended node = 0;
  Extended omega = 0;
};

// The current orbit, shared by the pipeline and the orbit search.
struct CurrentOrbit {
  Extended orbA = 0;
  Extended orbE = 0;
  Extended orbT = 0;
  Extended orbP = 0;
  Extended orbIncl = 0;
  Extended orbNode = 0;
  Extended orbOmega = 0;
  Extended orbSinCoefX = 0;
  Extended orbCosCoefX = 0;
  Extended orbSinCoefY = 0;
  Extended orbCosCoefY = 0;
};
