#pragma once

#include "platform/extended.hpp"

// Direction of a vector in the plane of the sky, counted from north through
// east, as a position angle.
//   east, north  components (any unit)
// Returns radians in [0, 2 pi]: arctan(east / north), plus pi when north < 0,
// plus 2 pi when still negative.
// Notes: north = 0 (of either sign) gives pi/2 for east > 0, 3 pi/2 for
// east < 0 and 0 for the zero vector, instead of a quotient by zero.
Extended DirectionAngle(Extended east, Extended north);
