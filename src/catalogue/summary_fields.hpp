#pragma once

#include <string>
#include <variant>
#include <vector>

#include "catalogue/pair_summary.hpp"

// The fields of a pair's summary, in their one stable order: the columns of
// its CSV, the keys of its JSON and the lines of its text. The order is
// documented in the README and only ever added to, at the end.

// A value: nothing (not known), text, a real or a whole number.
using SummaryValue = std::variant<std::monostate, std::string, double, long>;

struct SummaryField {
  const char* key;
  SummaryValue value;
};

// The fields:
//   name, directory, wds, state, message, run_status, run_seconds,
//   run_message, P, sigma_P, T, sigma_T, e, sigma_e, a, sigma_a, i, sigma_i,
//   node, sigma_node, omega, sigma_omega, s, nu, n_used, n_excluded, grade,
//   rms, rms_all
// Elements in the report's units (P years, T a year, a arcsec, angles
// degrees); a sigma that is not finite (an element the measures do not
// determine) is not known. Texts are as OutputText writes them.
std::vector<SummaryField> SummaryFields(const PairSummary& summary);

// The keys alone, in the same order.
std::vector<std::string> SummaryKeys();

// A value as text: the text itself, a real as ShortestText, a whole number
// in decimal, nothing as the empty text.
std::string SummaryValueText(const SummaryValue& value);
