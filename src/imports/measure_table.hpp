#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imports/imported_measures.hpp"

// A table of measures of the user's own, read by named columns.
//
// A UTF-8 byte-order mark at the start (which spreadsheets write) is
// skipped. Lines end with LF, CR LF or CR. Blank lines and lines whose first
// non-blank character is "#" are skipped. The first remaining line decides
// the kind: with a ";" the fields are separated by semicolons, else with a
// comma by commas (CSV: a field optionally in double quotes, "" standing
// for a quote inside; blanks around a field ignored), else with tabs that
// split it into 3 fields or more by tabs (a field may be empty or hold
// blanks), else by blanks (and tabs); in a table of blanks a field starting
// with "#" starts a remark that ends the row. A field that is empty, ".",
// "-", "NA", "N/A" or "NaN" (in any case) is missing: a row without an
// epoch, theta or rho is skipped and counted, never read as 0.
//
// The columns are named by the caller or by a header line: the first
// remaining line, when one of its fields is neither a number nor missing
// (with the columns named by the caller: one of the fields of epoch, theta
// and rho), is a header and no row of measures. Names, in any case, each
// optionally followed by its unit in parentheses or brackets ("rho
// (arcsec)"): see TableColumnOfName. A header's other columns are not read.
//
// A row with more fields than the header (or the caller) names columns is
// refused: most often a decimal comma ("2000,1") has split a number in two,
// and reading on would take the wrong numbers for the measure.

enum class TableColumn {
  kEpoch,      // decimal year
  kTheta,      // degrees
  kRho,        // arcsec, or milliarcsec (see MeasureTableOptions::rhoUnit)
  kSigma,      // the standard error of the position, in the unit of rho
  kReference,  // the source of the measure (a reference code)
  kOther,      // not read
};

// The column a name stands for: kOther for "-", nothing for a name that is
// none of these (in any case):
//   epoch      epoch, year, date, by, jy, besselian year
//   theta      theta, pa, p.a., position angle
//   rho        rho, sep, sep., separation
//   sigma      sigma, error, err
//   reference  reference, ref, ref.
std::optional<TableColumn> TableColumnOfName(std::string_view name);

// The names TableColumnOfName takes for a column, for messages:
// "rho, sep, sep. or separation".
std::string AcceptedNames(TableColumn column);

enum class SeparationUnit { kArcsec, kMilliarcsec };

struct MeasureTableOptions {
  // What each column holds, in order (a header line, when there is one, is
  // then skipped); nothing: the header line names them.
  std::optional<std::vector<TableColumn>> columns;
  // The header's name of the column of sigmas, or of references, when it
  // is none of the names above.
  std::optional<std::string> sigmaColumn;
  std::optional<std::string> referenceColumn;
  // The unit of rho (and sigma); nothing: the header's unit ("rho (mas)"),
  // arcsec without one. Milliarcseconds are converted by moving the decimal
  // point, so the digits stay exactly as written.
  std::optional<SeparationUnit> rhoUnit;
  // The pair is wider than the limit that marks a file in milliarcseconds.
  bool widePair = false;
};

// Reads the measures of a table.
//   name     the file's name, used in messages
//   bytes    its contents
// Returns the measures in the file's order (with a sigma column each
// measure's sigma, kStated, or kUnstated for a missing one; with a
// reference column its reference), and the skipped rows. Stops with the
// data error, naming the file and the line: without a header line when no
// columns are given; a header without an epoch, theta or rho column (the
// message lists the columns seen and the names accepted), or with a column
// twice; a row with fewer or more fields than the columns named; a field
// that is not a number; a sigma not above 0; a measure that is none (see
// MakeImportedMeasure); separations likely in milliarcseconds (see
// StopOnMilliarcseconds); a unit of rho that the header and the options
// give differently; no measure left.
MeasureImport ParseMeasureTable(const std::string& name, std::string_view bytes,
                                const MeasureTableOptions& options);

// A decimal number of milliarcseconds as the same number of arcseconds,
// written with the same digits: "35" -> "0.035", "1.5" -> "0.0015",
// "-12345.6" -> "-12.3456", "3.5E-2" -> "3.5E-5".
//   text  a number of the observation reader's grammar
std::string MilliarcsecondsAsArcseconds(const std::string& text);
