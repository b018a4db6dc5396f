#pragma once

#include <string>

#include "catalogue/pair_summary.hpp"

// The summary of a pair: one object of the keys of SummaryFields, on one
// line (so that the lines of many pairs make a file of JSON lines).
std::string SummaryJson(const PairSummary& summary);
