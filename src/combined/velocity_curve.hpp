#pragma once

#include "platform/extended.hpp"

// The radial velocities of the two components of an orbit, with the same
// argument of periastron omega as the positions of B relative to A:
//   V_A = V0 + K1 [cos(nu + omega) + e cos omega]
//   V_B = V0 - K2 [cos(nu + omega) + e cos omega]
// nu the true anomaly at the epoch.

struct OrbitVelocityElements {
  Extended P = 0;      // years, > 0
  Extended T = 0;      // epoch of periastron, Besselian year
  Extended e = 0;      // [0, 1)
  Extended omega = 0;  // degrees
};

// cos(nu + omega) + e cos omega at an epoch (Besselian year), from the
// core's Kepler solution; in [-1 - e, 1 + e].
Extended VelocityPhaseFactor(const OrbitVelocityElements& orbit, Extended epoch);
