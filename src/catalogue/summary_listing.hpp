#pragma once

#include <string>

#include "catalogue/pair_summary.hpp"

// The summary of a pair for a person at a terminal: one line per field of
// SummaryFields, its key and its value (SummaryValueText; blank where not
// known).
std::string SummaryListing(const PairSummary& summary);
