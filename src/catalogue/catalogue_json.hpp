#pragma once

#include <string>
#include <vector>

#include "catalogue/catalogue_line.hpp"

// Catalogue lines as full records:
//   {"orbits": [{"line" (the catalogue line), "source", "position", "ra",
//   "dec", "wds", "discoverer", "ads", "hd", "hip", "magnitudes" (two
//   numbers or nulls), "P", "a", "i", "node", "T", "e", "omega" (each
//   {"value", "decimals", "error", "error_decimals", and "unit" for P
//   ("y", "d", "c", "h"), a ("a", "m") and T ("y", "d"),
//   "quadrant_unknown" for the node}), "equinox", "last_observation",
//   "grade", "notes", "reference", "figure_file"}]}
std::string CatalogueJson(const std::vector<CatalogueOrbit>& orbits);
