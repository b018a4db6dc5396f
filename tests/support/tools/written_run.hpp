#pragma once

#include <string>
#include <vector>

#include "support/synthetic_pair.hpp"

// A pair's folder as a run of orbit leaves it, made from known elements
// without the orbit search: input.txt holds measures of the orbit and
// output.txt is the report that orbit's own report writer makes for exactly
// that orbit, with the chosen measures excluded. The subcommands of
// orbit-tools take it for a finished run; a test knows its orbit exactly.
struct WrittenRun {
  TextbookOrbit orbit;
  std::vector<Extended> epochs;  // calendar years
  Extended noise = 0;            // arcsec per rectangular coordinate (NoisyMeasures)
  unsigned seed = 0;
  std::vector<int> excluded;     // measures (from 0) the report lists as excluded
};

// Writes input.txt and output.txt of the run into `directory`.
void WriteRunFolder(const std::string& directory, const WrittenRun& run);

// The folders the tests of the figures and pages draw: a real pair and
// synthetic ones with excluded measures and a very eccentric orbit.
//   "gj765.2"             the example of examples/ with its kept report
//   "synthetic-outliers"  the example with two gross errors, excluded
//   "eccentric"           a written run of e = 0.95, one measure excluded
//   "three-in-use"        a written run of 5 exact measures, 2 excluded:
//                         too few in use for the errors of the elements
// Writes the folder's files into `directory` (no pair.txt).
void WriteFigureFolder(const std::string& name, const std::string& directory);
