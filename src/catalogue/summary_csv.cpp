#include "catalogue/summary_csv.hpp"

#include <vector>

#include "catalogue/summary_fields.hpp"
#include "text/csv_line.hpp"

std::string SummaryCsvHeader() { return CsvLine(SummaryKeys()); }

std::string SummaryCsvLine(const PairSummary& summary) {
  std::vector<std::string> fields;
  for (const SummaryField& f : SummaryFields(summary)) fields.push_back(SummaryValueText(f.value));
  return CsvLine(fields);
}
