// The reader of CSV records (tables to import, the batch's summary): what
// it reads, the CSV writer writes so that it reads back the same fields;
// records start on lines in order. The first byte chooses whether blanks
// around fields are dropped.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "text/csv_line.hpp"
#include "text/csv_records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool trim = (data[0] & 1) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<CsvRecord> records;
  if (StopsTheRun([&] { records = ReadCsvRecords("t.csv", bytes, trim); })) return 0;
  FUZZ_CHECK(bytes.empty() == records.empty(), "a text of bytes has records");
  long line = 0;
  std::string written;
  for (const CsvRecord& record : records) {
    FUZZ_CHECK(record.line > line, "records start on lines in order");
    FUZZ_CHECK(!record.fields.empty(), "a record has a field");
    line = record.line;
    for (std::size_t k = 0; k < record.fields.size(); ++k)
      written += (k > 0 ? "," : "") + CsvField(record.fields[k]);
    written += "\n";
  }
  std::vector<CsvRecord> again;
  FUZZ_CHECK(!StopsTheRun([&] { again = ReadCsvRecords("t.csv", written, false); }),
             "what the writer writes reads back");
  FUZZ_CHECK(again.size() == records.size(), "as many records");
  for (std::size_t r = 0; r < records.size(); ++r)
    FUZZ_CHECK(again[r].fields == records[r].fields, "the same fields");
  // Bounded reading takes the first records alone.
  if (!records.empty()) {
    const std::vector<CsvRecord> first = ReadCsvRecords("t.csv", bytes, trim, ',', 1);
    FUZZ_CHECK(first.size() == 1 && first[0].fields == records[0].fields,
               "the first record alone");
  }
  return 0;
}
