#pragma once

#include <string>
#include <vector>

#include "analysis/catalogue_line.hpp"
#include "analysis/ephemeris_table.hpp"
#include "analysis/pair_summary.hpp"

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

// Catalogue lines as full records:
//   {"orbits": [{"line" (the catalogue line), "source", "position", "ra",
//   "dec", "wds", "discoverer", "ads", "hd", "hip", "magnitudes" (two
//   numbers or nulls), "P", "a", "i", "node", "T", "e", "omega" (each
//   {"value", "decimals", "error", "error_decimals", and "unit" for P
//   ("y", "d", "c", "h"), a ("a", "m") and T ("y", "d"),
//   "quadrant_unknown" for the node}), "equinox", "last_observation",
//   "grade", "notes", "reference", "figure_file"}]}
std::string CatalogueJson(const std::vector<CatalogueOrbit>& orbits);

// The summary of a pair: one object of the keys of SummaryFields, on one
// line (so that the lines of many pairs make a file of JSON lines).
std::string SummaryJson(const PairSummary& summary);
