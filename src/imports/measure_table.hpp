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
// the kind: with a comma it is CSV (fields separated by commas, a field
// optionally in double quotes, "" standing for a quote inside; blanks
// around a field ignored), without one the fields are separated by blanks
// and tabs. A field that is empty, ".", "-", "NA", "N/A" or "NaN" (in any
// case) is missing: a row without an epoch, theta or rho is skipped and
// counted, never read as 0.
//
// The columns are named by the caller or by a header line: the first
// remaining line, when one of its fields is neither a number nor missing
// (with the columns named by the caller: one of the fields of epoch, theta
// and rho), is a header and no row of measures.
// Names, in any case: "epoch", "year" or "date"; "theta" or "pa"; "rho",
// "sep" or "separation"; each optionally followed by its unit in
// parentheses or brackets ("rho (arcsec)"). A header's other columns are
// not read; a rho column in "mas" stops the run (arcseconds are expected).

enum class TableColumn {
  kEpoch,  // decimal year
  kTheta,  // degrees
  kRho,    // arcsec
  kOther,  // not read
};

// The column a name stands for: kOther for "-", nothing for a name that is
// none of those above.
std::optional<TableColumn> TableColumnOfName(std::string_view name);

// Reads the measures of a table.
//   name     the file's name, used in messages
//   bytes    its contents
//   columns  what each column holds, in order (a header line, when there
//            is one, is then skipped); nothing: the header line names them
//   widePair the pair is wider than the limit that marks a file in
//            milliarcseconds
// Returns the measures in the file's order, and the skipped rows. Stops
// with the data error, naming the file and the line: without a header line
// when no columns are given; a header without an epoch, theta or rho
// column, or with one of them twice; a row without the field of one of them;
// a field that is not a number; a measure that is none (see
// MakeImportedMeasure); separations likely in milliarcseconds (see
// StopOnMilliarcseconds); no measure left.
MeasureImport ParseMeasureTable(const std::string& name, std::string_view bytes,
                                const std::optional<std::vector<TableColumn>>& columns,
                                bool widePair);
