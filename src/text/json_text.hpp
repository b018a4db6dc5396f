#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catalogue/catalogue_line.hpp"
#include "errors/element_errors.hpp"
#include "ephemeris/ephemeris_table.hpp"
#include "catalogue/pair_summary.hpp"

// The JSON documents of the subcommands (nlohmann/json). Keys keep the
// order they are written in; every key is documented in the README and
// only ever added to. Numbers are IEEE doubles written as the shortest
// text that reads back as the same double (up to 17 significant digits,
// the precision a JSON reader keeps); a value that is not finite (the
// sigma of an element not determined) is null, and so is an optional
// value that is absent, so that every key is always there.
using JsonDocument = nlohmann::ordered_json;

// The document of `orbit-tools errors`.
JsonDocument ElementErrorsJson(const ElementErrors& errors);

// A document as text: indented by two blanks, ending with a line feed.
std::string JsonText(const JsonDocument& document);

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
