/*
 * Puts the field list into a two-column table, one row per field, with each value turned to text
 * and passed through AsUtf8.
 */
#include "catalogue/summary_listing.hpp"

#include "catalogue/summary_fields.hpp"
#include "text/text_table.hpp"
#include "text/utf8_text.hpp"

std::string SummaryListing(const PairSummary& summary) {
  TextTable table({{"field", ColumnAlign::kLeft}, {"value", ColumnAlign::kLeft}});
  for (const SummaryField& f : SummaryFields(summary))
    table.AddRow({f.key, AsUtf8(SummaryValueText(f.value))});
  return table.Render();
}
