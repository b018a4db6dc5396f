#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imports/imported_measures.hpp"
#include "imports/technique_sigma.hpp"

// The measures file of the double-star data service (its answer to a data
// request for one WDS designation), read by its fixed columns.
//
// The file is text in sections, each opened by a line such as "MEASURES:"
// or "ORBITAL ELEMENTS:" and closed by a rule of hyphens; lines end with LF
// or CR LF. The first line names the WDS designation ("... data for WDS
// 18540+3723"). Two sections are read, the others are skipped:
//
// MEASURES: for each pair of the designation a summary line, starting in
// the first column, then one line per measure, indented. Columns counted
// from 1, inclusive:
//   summary line  discoverer 1-7, components 8-12, first and last year
//                 14-17 and 19-22, number of measures 24-27, first and last
//                 theta 29-31 and 33-35, first and last rho 37-41 and 43-47,
//                 position (J2000, "hhmmss.ss+ddmmss.s") 103-120
//   measure line  epoch 2-18 (decimal year), a flag 19, theta 20-26
//                 (degrees), its error 27-34, a flag 35, rho 36-45
//                 (arcsec), a flag 46, its error 47-54, magnitudes and
//                 filter 55-101 (not read), reference code 103-110,
//                 technique code 112-113, flags 114-116
// A "." stands for a missing value. Columns 102 and 111 are blank. Flags
// are single characters other than digits, ".", "+" and "-": before theta
// or rho (":" an uncertain value, "q" a position angle marked as
// questionable), after rho, and after the technique code ("P", "V", ...).
//
// ORBITAL ELEMENTS: a ruler line naming the columns (P, a, i, Node, T, e,
// omega, G, Reference, in this order: the fields are taken from where the
// ruler puts them), then per orbit a line with the pair's designation and
// the elements, each value followed by its unit letter where it has one (P
// in y years, d days, c centuries, h hours; a in a arcsec, m milliarcsec; T
// in y years, d days; "*" after Node: quadrant unknown), and optionally a
// line starting with "+/-" that gives their errors in the same columns.
//
// A file that does not keep to this (a tab, text in a blank column, a value
// that crosses into the next field, a field that is neither a number nor
// ".", a ruler in another order) stops the run with the data error, naming
// the file, the line and the columns: its columns are not where this reader
// takes them from, and reading on would give a wrong orbit.

// The summary line of a pair, as written (blanks at either end removed).
struct WdsSummaryLine {
  long line = 0;
  std::string designation;           // columns 1-12, "BU  137AB", as the catalogues write it
  std::string discoverer;            // "BU  137"
  std::string components;            // "AB"; may be empty
  std::optional<long> measureCount;  // as the line states it
  std::string firstRho;              // arcsec, as written; empty when not given
  std::string lastRho;
  // The position in the forms pair.txt takes ("18 53 57.56", "+37 22 49.7"),
  // when the line gives one.
  std::optional<std::string> ra;
  std::optional<std::string> dec;
};

// One measure line, by its columns.
struct WdsMeasureLine {
  long line = 0;
  std::string epoch;        // as written
  std::string theta;        // as written; empty for "."
  std::string rho;          // as written; empty for "."
  std::string thetaError;   // degrees, as written; empty for "." or a blank field
  std::string rhoError;     // arcsec, as written; empty for "." or a blank field
  char thetaFlag = ' ';     // the character before theta, blank when none
  char rhoFlag = ' ';       // before rho
  char rhoAfterFlag = ' ';  // after rho
  std::string flags;        // the flag characters after the technique code
  std::string reference;    // the reference code, e.g. "Bu_1873d"
  std::string technique;    // the technique code, e.g. "Ma"; empty when none
};

// Every flag character of a measure line, in column order, each once.
std::string FlagsOf(const WdsMeasureLine& measure);

// The measures of one pair: its summary line and its measure lines.
struct WdsPairMeasures {
  WdsSummaryLine summary;
  std::vector<WdsMeasureLine> measures;
};

// The elements of a published orbit, in the order of the section's ruler.
inline constexpr int kPublishedElementCount = 7;
inline constexpr std::array<const char*, kPublishedElementCount> kPublishedElementNames = {
    "P", "a", "i", "Node", "T", "e", "omega"};

struct PublishedElement {
  std::string value;  // as written; empty when the file gives none
  std::string unit;   // the unit letter or "*" after the value, empty when none
  std::string error;  // from the "+/-" line, as written; empty when none
};

struct PublishedOrbit {
  long line = 0;
  std::string designation;  // as written, e.g. "BU  137AB"
  std::array<PublishedElement, kPublishedElementCount> elements;
  std::string grade;      // e.g. "5"
  std::string reference;  // e.g. "Izm2019"
};

struct WdsMeasuresFile {
  std::string name;                // as messages name it
  std::optional<std::string> wds;  // from the first line, "18540+3723"
  std::vector<WdsPairMeasures> pairs;
  std::vector<PublishedOrbit> orbits;  // of every pair, in the file's order
};

// Reads a measures file from its bytes.
//   name   the file's name, used in messages
//   bytes  its contents
// Returns what it holds. Stops with the data error as described above, and
// when there is no MEASURES section or a measure line comes before any
// summary line.
WdsMeasuresFile ParseWdsMeasuresFile(const std::string& name, std::string_view bytes);

// Which measures of the file an import takes.
struct WdsSelection {
  // The components of the pair (its summary line's columns 8-12, e.g. "AB");
  // empty: the file must hold one pair only.
  std::string components;
  // Technique codes to keep; empty: every code. A code ending in "*" stands
  // for every code that begins with the rest ("M*": Ma, Mb, Mc, ...).
  std::vector<std::string> techniques;
  // Technique codes to drop, in the same notation.
  std::vector<std::string> excludedTechniques;
  // Flag characters: a measure carrying any of them is dropped.
  std::string excludedFlags;
  // The pair is wider than the limit that marks a file in milliarcseconds.
  bool widePair = false;
  // The typical errors of the techniques, for the measures whose line
  // states no error (GiveMeasureSigma); nullptr: the measures get no sigma.
  const TechniqueSigmaTable* sigmas = nullptr;
};

// What an import of one pair takes from the file.
struct WdsImport {
  std::optional<std::string> wds;
  WdsSummaryLine summary;
  // Measures with epoch, theta and rho (ImportedMeasure::technique, flags
  // and reference filled, and the sigma when the selection has a table),
  // and the skipped ones with their reasons: no theta or no rho first, then
  // a technique not asked for or excluded, then a flag.
  MeasureImport measures;
  std::vector<PublishedOrbit> orbits;  // those whose designation is the pair's
};

// The measures of the chosen pair, selected.
//   file       from ParseWdsMeasuresFile
//   selection  as above
// Returns them. Stops with the data error when the pair is not in the file
// (or, without components, the file holds several), when a measure to be
// used is none (see MakeImportedMeasure), when the separations are likely
// in milliarcseconds (every one above the limit, or their median more than
// 100 times the larger separation of the summary line), and when no measure
// is left.
WdsImport ImportWdsMeasures(const WdsMeasuresFile& file, const WdsSelection& selection);

// True when a technique code matches one of the patterns of WdsSelection.
bool MatchesTechnique(const std::string& code, const std::vector<std::string>& patterns);
