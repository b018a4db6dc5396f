#include "numeric/direction_angle.hpp"

#include <cmath>

#include "numeric/arc_tangent.hpp"
#include "numeric/constants.hpp"

Extended DirectionAngle(Extended east, Extended north) {
  if (north == 0) {
    // A quotient by -0 would turn due east into due west.
    if (east > 0) return kHalfPi;
    if (east < 0) return kPi + kHalfPi;
    return 0;
  }
  Extended angle = ArcTangent(east / north);
  if (north < 0) angle += kPi;
  if (angle < 0) angle += kTwoPi;
  return angle;
}
