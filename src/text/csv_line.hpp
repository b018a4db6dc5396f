#pragma once

#include <string>
#include <vector>

#include "ephemeris/ephemeris_table.hpp"
#include "catalogue/pair_summary.hpp"

// Comma-separated values (RFC 4180): a header line of column names, then one
// line per record; a field holding a comma, a double quote or a line end is
// quoted, with its quotes doubled. Numbers are the shortest text of the
// nearest double (ShortestText); a value not known is an empty field. Lines
// end with a line feed. The columns are documented in the README and only
// ever added to, at the end.

// A field of a CSV line, quoted where needed.
std::string CsvField(const std::string& text);

// The ephemeris: the columns
//   name, wds, epoch, theta, rho, sigma_theta, sigma_rho, equinox
// one line per orbit and epoch; equinox is the year theta is referred to
// (the epoch itself for the equinox of date).
std::string EphemerisCsv(const std::vector<OrbitEphemeris>& orbits);

// The summary of pairs: the header line of the columns of SummaryFields,
// and the line of one pair; a batch writes the header once and a line per
// pair.
std::string SummaryCsvHeader();
std::string SummaryCsvLine(const PairSummary& summary);
