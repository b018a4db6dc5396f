#pragma once

#include "numeric/angle_reduction.hpp"
#include "numeric/constants.hpp"
#include "platform/extended.hpp"

// Angles in the tests' expectations.

// Degrees to radians.
inline Extended Radians(Extended degrees) { return degrees * kPi / 180; }

// The difference a - b of two angles in radians, reduced into [-pi, pi).
inline Extended AngleDifference(Extended a, Extended b) {
  return ReduceAngleDifference((a - b) * 180 / kPi) * kPi / 180;
}
