#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "catalogue/catalogue_line.hpp"
#include "catalogue/whole_orbit.hpp"
#include "platform/extended.hpp"

// Options that several subcommands take, spelled the same everywhere, and
// the checks of option values made while the command line is parsed, so
// that a bad value is a usage error naming the option.

// A decimal number as the measures are written ("2027", "2027.5", "1e3").
CLI::Validator RealNumber();

// The bounds of option values, so that every value a computation gets
// gives finite results that the columns of the outputs hold.
//   years (epochs, equinoxes, the first year of the circulars)
inline constexpr Extended kEarliestOptionYear = -9999;
inline constexpr Extended kLatestOptionYear = 9999;
//   years between epochs: at most the span of the years
inline constexpr Extended kLongestOptionStep = kLatestOptionYear - kEarliestOptionYear;
//   the wall time of a run, seconds (more than 31 years)
inline constexpr Extended kLongestRunSeconds = 1e9L;

// A decimal number (RealNumber, and its message for a text that is none)
// within lowest ... highest; otherwise the message names what it is ("a year is a decimal number
// within -9999 ... 9999, not \"1e4000\"").
CLI::Validator RealWithin(Extended lowest, Extended highest, const std::string& what);
// A year within kEarliestOptionYear ... kLatestOptionYear.
CLI::Validator YearNumber();

// A whole number 0 ... 2^64 - 1 in decimal digits, as a seed is given;
// anything else (a sign, more digits) is refused naming the range.
CLI::Validator WholeNumber64(const std::string& what);
// A right ascension or declination in the forms of pair.txt.
CLI::Validator RightAscension();
CLI::Validator Declination();

// The value of an option that RealNumber checked.
Extended RealValue(const std::string& text);

// --format NAME, one of `names` (the first is the default).
void AddFormatOption(CLI::App& command, std::string& format, const std::vector<std::string>& names,
                     const std::string& what);

// --catalogue-line FILE [--line N]: the orbit from lines of the orbit
// catalogue instead of the pair's folder; every orbit of the file, or the
// one on its line N (the line number that messages and listings give as
// "orbits.txt, line N").
struct CatalogueChoice {
  std::string file;     // empty: no --catalogue-line
  long line = 0;        // 0: no --line
  bool strict = false;  // --strict: a line without a whole orbit stops the run
};

// Adds both options; returns --catalogue-line, which --line needs.
CLI::Option* AddCatalogueLineOption(CLI::App& command, CatalogueChoice& choice);
// Adds --strict (for the commands that compute every orbit of a file).
void AddStrictCatalogueOption(CLI::App& command, CatalogueChoice& choice, CLI::Option* file);

// The whole orbits chosen, and how many lines were skipped.
struct ChosenOrbits {
  std::vector<CatalogueOrbit> orbits;
  std::size_t skipped = 0;
};

// The orbits chosen: each whole orbit of the file (ReadCatalogueFile,
// SplitWholeOrbits), or the one on --line. Each line without a whole orbit
// is named on standard error (SkippedLineMessage) and skipped; with
// --strict, or on --line, or when no line of the file holds a whole orbit,
// such a line stops the run with the data error naming it. A --line that
// holds no orbit line at all (a blank line, the header, beyond the end)
// stops the run with the usage error, naming the lines that do.
ChosenOrbits ChosenCatalogueOrbits(const CatalogueChoice& choice);

// The one orbit a figure draws: the one on --line, or the only orbit line
// of the file, which must hold a whole orbit (else the data error naming
// the line); a file of several lines without --line stops the run with the
// usage error, naming their lines.
CatalogueOrbit ChosenCatalogueOrbit(const CatalogueChoice& choice);
