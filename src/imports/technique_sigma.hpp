#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/extended.hpp"

// The typical standard error of a position measured by a technique, for the
// measures whose source states none: a table of technique codes (the data
// service's codes, "Ma", "S", "Hg", ...) and their sigma in arcsec.
//
// A table's text: one entry a line, "PATTERN SIGMA [remark]"; blank lines
// and lines starting with "#" are skipped. A pattern is a technique code, a
// code ending in "*" for every code that begins with the rest ("M*": Ma,
// Mb, ...), or "*" alone for every code (and for a measure without one).
// Of the entries that match a code, an exact one wins, then the longest
// prefix, then "*".

struct TechniqueSigma {
  std::string pattern;    // "Hg", "S*", "*"
  Extended sigma = 0;     // arcsec, > 0
  std::string sigmaText;  // as written, "0.005"
  std::string remark;     // the rest of the line, "speckle interferometry"
  long line = 0;          // of the table's text, from 1
};

struct TechniqueSigmaTable {
  std::string source;  // as messages and the weight tables name it
  std::vector<TechniqueSigma> entries;
};

// The table orbit-tools uses without --sigma-table (docs/weights.md gives
// its sources):
//   I*  0.001  long-baseline optical interferometry
//   Hg  0.001  Gaia
//   G*  0.001  Gaia
//   S*  0.005  speckle interferometry
//   A*  0.005  adaptive optics
//   H*  0.01   Hipparcos and Tycho
//   C*  0.05   CCD imaging
//   P*  0.05   photographic plates
//   M*  0.1    micrometer
//   V*  0.1    visual estimates
//   *   0.1    any other technique, or none stated
const TechniqueSigmaTable& DefaultTechniqueSigmas();

// The default table as the text of a table file, with its remarks.
std::string DefaultTechniqueSigmaText();

// Reads a table.
//   name   the file's name, used in messages and by the weight tables
//   bytes  its text
// Stops with the data error, naming the file and the line, for a line
// without a pattern and a sigma, a sigma that is not a number above 0 (and
// below 1e6 arcsec), a pattern with a "*" that is not its last character or
// with a byte outside printable ASCII, a pattern given twice, and a table
// without entries.
TechniqueSigmaTable ParseTechniqueSigmaTable(const std::string& name, std::string_view bytes);

// The entry that rates a technique code, or nullptr when none matches.
//   code  the measure's technique code; empty when it has none (only "*"
//         matches it)
const TechniqueSigma* SigmaOfTechnique(const TechniqueSigmaTable& table, const std::string& code);
