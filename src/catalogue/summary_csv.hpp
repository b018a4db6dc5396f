#pragma once

#include <string>

#include "catalogue/pair_summary.hpp"

// The summary of pairs as CSV (CsvLine): the header line of the columns of
// SummaryFields, and the line of one pair; a batch writes the header once
// and a line per pair. Its texts (never its numbers) are marked for a
// spreadsheet as SpreadsheetText says.
std::string SummaryCsvHeader();
std::string SummaryCsvLine(const PairSummary& summary);
