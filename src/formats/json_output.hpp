#pragma once

#include <string>
#include <vector>

#include "analysis/ephemeris_table.hpp"

// JSON documents of the subcommands (nlohmann/json): one document ending
// with a line feed, the keys in a fixed order, numbers as the nearest double
// (shortest text that reads back the same), a value not known as null. The
// keys are documented in the README and only ever added to.

// The ephemeris:
//   {"orbits": [{"name", "wds", "discoverer", "source", "time_scale"
//   ("years" or "besselian-dates"), "elements": {"P", "T", "e", "a", "i",
//   "node", "omega"}, "orbit_equinox", "equinox" ("date", "fixed" or
//   "orbit"), "ra", "dec" (degrees or null), "with_errors",
//   "rows": [{"epoch", "theta", "rho", "sigma_theta", "sigma_rho",
//   "equinox"}]}]}
std::string EphemerisJson(const std::vector<OrbitEphemeris>& orbits);
