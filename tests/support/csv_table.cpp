/*
 * Turns CSV text into records through libcsv's two callbacks: OnField appends to the record being
 * built, and OnRecordEnd moves it to the finished ones. Both reach the same Collected through the
 * data pointer.
 */
#include "support/csv_table.hpp"

#include <csv.h>
#include <gtest/gtest.h>

namespace {

struct Collected {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
};

void OnField(void* field, std::size_t size, void* data) {
  static_cast<Collected*>(data)->record.emplace_back(static_cast<const char*>(field), size);
}

void OnRecordEnd(int, void* data) {
  auto* c = static_cast<Collected*>(data);
  c->records.push_back(std::move(c->record));
  // A moved-from vector has no promised content, so it is emptied before the next field.
  c->record.clear();
}

}  // namespace

std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    ADD_FAILURE() << "csv_init failed";
    return {};
  }
  Collected collected;
  // csv_fini delivers a last record that has no line end, and in strict mode fails on an unclosed
  // quote.
  const bool parsed = csv_parse(&parser, text.data(), text.size(), OnField, OnRecordEnd,
                                &collected) == text.size() &&
                      csv_fini(&parser, OnField, OnRecordEnd, &collected) == 0;
  if (!parsed) ADD_FAILURE() << "not CSV: " << csv_strerror(csv_error(&parser)) << "\n" << text;
  csv_free(&parser);
  return parsed ? collected.records : std::vector<std::vector<std::string>>{};
}
