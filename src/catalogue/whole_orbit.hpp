#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_line.hpp"

// Whether a line of the orbit catalogue holds a whole Keplerian orbit, one
// an ephemeris can be computed from, and the lines of a file that do.

// What the line lacks to be a whole orbit, or nothing when it is one: P,
// T, e, a, i, the node and omega all given (a unit flag is always known
// once the line is read), P above 0, e below 1.
// Returns a phrase for a message: "no P, a" (elements given as "." or
// blank, in the order P, a, i, node, T, e, omega), "no T", or "e = 16.36,
// no ellipse" (a rectilinear solution or a motion given instead of an
// orbit); the missing elements come first when both apply.
std::optional<std::string> WholeOrbitProblem(const CatalogueOrbit& orbit);

// A line that holds no whole orbit, for a message.
struct SkippedCatalogueLine {
  std::string source;       // "FILE, line N"
  long lineNumber = 0;      // N
  std::string designation;  // "00360+2959 STF  42AB", or "" when the line names none
  std::string problem;      // WholeOrbitProblem's phrase
};

// The message that names a skipped line: "FILE, line N, DESIGNATION: no
// whole orbit (PROBLEM); skipped".
std::string SkippedLineMessage(const SkippedCatalogueLine& line);

// The orbits of a file's lines split into those with a whole orbit, in file
// order, and the others.
struct CatalogueOrbitsRead {
  std::vector<CatalogueOrbit> whole;
  std::vector<SkippedCatalogueLine> skipped;
};
CatalogueOrbitsRead SplitWholeOrbits(std::vector<CatalogueOrbit> orbits);
