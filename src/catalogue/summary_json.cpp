/*
 * Writes the field list as one JSON object, taking the JSON type from the alternative each value
 * holds; a value not known stays as an explicit null, so every object has the same keys.
 */
#include "catalogue/summary_json.hpp"

#include "catalogue/summary_fields.hpp"
#include "text/json_text.hpp"

std::string SummaryJson(const PairSummary& summary) {
  JsonDocument json = JsonDocument::object();
  for (const SummaryField& f : SummaryFields(summary)) {
    if (const auto* text = std::get_if<std::string>(&f.value)) {
      json[f.key] = JsonString(*text);
    } else if (const auto* real = std::get_if<double>(&f.value)) {
      json[f.key] = *real;
    } else if (const auto* whole = std::get_if<long>(&f.value)) {
      json[f.key] = *whole;
    } else {
      json[f.key] = nullptr;
    }
  }
  return json.dump() + "\n";
}
