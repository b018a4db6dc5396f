/*
 * Writes summaries as CSV; columns line up only while SummaryKeys and SummaryFields give the same
 * fields in the same order.
 */
#include "catalogue/summary_csv.hpp"

#include <vector>

#include "catalogue/summary_fields.hpp"
#include "text/csv_line.hpp"

std::string SummaryCsvHeader() { return CsvLine(SummaryKeys()); }

std::string SummaryCsvLine(const PairSummary& summary) {
  std::vector<std::string> fields;
  for (const SummaryField& f : SummaryFields(summary)) {
    // Only text needs SpreadsheetText; get_if gives null otherwise.
    const auto* text = std::get_if<std::string>(&f.value);
    fields.push_back(text != nullptr ? SpreadsheetText(*text) : SummaryValueText(f.value));
  }
  return CsvLine(fields);
}
