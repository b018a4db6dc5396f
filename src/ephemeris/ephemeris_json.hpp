#pragma once

#include <string>
#include <vector>

#include "ephemeris/ephemeris_table.hpp"

// The ephemeris:
//   {"orbits": [{"name", "wds", "discoverer", "source", "time_scale"
//   ("years" or "besselian-dates"), "elements": {"P", "T", "e", "a", "i",
//   "node", "omega"}, "orbit_equinox", "equinox" ("date", "fixed" or
//   "orbit"), "ra", "dec" (degrees or null), "with_errors",
//   "rows": [{"epoch", "theta", "rho", "sigma_theta", "sigma_rho",
//   "equinox"}]}]}
std::string EphemerisJson(const std::vector<OrbitEphemeris>& orbits);
