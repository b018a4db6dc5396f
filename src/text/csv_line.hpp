#pragma once

#include <string>
#include <vector>

// Comma-separated values (RFC 4180): a header line of column names, then one
// line per record; a field holding a comma, a double quote or a line end is
// quoted, with its quotes doubled. Numbers are the shortest text of the
// nearest double (ShortestText); a value not known is an empty field. Lines
// end with a line feed. The columns are documented in the README and only
// ever added to, at the end.

// A field of a CSV line, quoted where needed.
std::string CsvField(const std::string& text);

// A line of fields (texts of the files read, Latin-1 or UTF-8, written as
// UTF-8 under the rule of OutputText), quoted where needed, ended with a
// line feed.
std::string CsvLine(const std::vector<std::string>& fields);

// A text field (a name, a designation, a message; never a number) as a
// spreadsheet shows it as text rather than computing it: a text starting
// with "=", "+", "-" or "@" (the start of a formula), a tab or a carriage
// return gets a leading "'", and so does a text starting with "'" itself,
// so that the mark can always be taken off again. Any other text, and the
// empty text, stays as it is.
std::string SpreadsheetText(const std::string& text);

// A field of a CSV line this program wrote, as it was before
// SpreadsheetText: without its first "'" when it starts with one.
std::string UnmarkedSpreadsheetText(const std::string& field);
