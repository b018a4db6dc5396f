#pragma once

#include <string>
#include <vector>

#include "ephemeris/ephemeris_table.hpp"

// The ephemeris as CSV (CsvLine): the columns
//   name, wds, epoch, theta, rho, sigma_theta, sigma_rho, equinox
// one line per orbit and epoch; equinox is the year theta is referred to
// (the epoch itself for the equinox of date).
std::string EphemerisCsv(const std::vector<OrbitEphemeris>& orbits);
