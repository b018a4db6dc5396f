// The summary's CSV and the index read from it. Inputs starting with "s"
// are the texts of a pair's summary (name, directory, WDS designation,
// message and the run's message, separated by NUL bytes): its CSV line is
// one the index reads back, to the same texts under the rule of the
// outputs, with no text a spreadsheet would compute. Any other input is a
// summary.csv: what the index takes of it makes a page of well-formed
// markup.
#include <cstdint>
#include <string>
#include <vector>

#include "batch/batch_index.hpp"
#include "batch/batch_index_page.hpp"
#include "catalogue/summary_csv.hpp"
#include "fuzz_support.hpp"
#include "output_checks.hpp"
#include "text/csv_records.hpp"
#include "text/output_text.hpp"

namespace {

std::vector<std::string> PartsOf(const std::string& bytes, std::size_t count) {
  std::vector<std::string> parts(count);
  std::size_t k = 0;
  for (char c : bytes) {
    if (c == '\0' && k + 1 < count) {
      ++k;
    } else {
      parts[k] += c;
    }
  }
  return parts;
}

void CheckIndexPage(const std::vector<BatchIndexEntry>& entries) {
  const std::string page = BatchIndexHtml(entries);
  FUZZ_CHECK(IsXmlText(page), "the index is UTF-8 of characters XML allows");
}

void CheckSummaryLine(const std::string& bytes) {
  const std::vector<std::string> parts = PartsOf(bytes, 5);
  PairSummary summary;
  summary.name = parts[0];
  summary.directory = parts[1];
  summary.wds = parts[2];
  summary.message = parts[3];
  summary.run.message = parts[4];
  const std::string line = SummaryCsvLine(summary);
  FUZZ_CHECK(IsTerminalSafeLine(line.substr(0, line.size() - 1)) && line.back() == '\n',
             "a summary line is one line of text");
  FUZZ_CHECK(IsXmlText(line), "a summary line is UTF-8");
  const std::vector<CsvRecord> records = ReadCsvRecords("summary.csv", line, false);
  FUZZ_CHECK(records.size() == 1, "a summary line is one record");
  for (const std::string& field : records[0].fields)
    FUZZ_CHECK(field.empty() || std::string("=+-@\t\r").find(field[0]) == std::string::npos ||
                   field.find_first_not_of("0123456789.e+-") == std::string::npos,
               "no text starts a formula");

  std::vector<BatchIndexEntry> entries;
  FUZZ_CHECK(!StopsTheRun([&] {
    entries = ParseBatchSummary("summary.csv", SummaryCsvHeader() + line);
  }),
             "the index reads the summary");
  FUZZ_CHECK(entries.size() == 1, "the index has the summary's one pair");
  FUZZ_CHECK(entries[0].name == OutputText(summary.name), "the name reads back");
  FUZZ_CHECK(entries[0].directory == OutputText(summary.directory), "the directory reads back");
  FUZZ_CHECK(entries[0].message == OutputText(summary.message), "the message reads back");
  CheckIndexPage(entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 's') {
    CheckSummaryLine(bytes);
    return 0;
  }
  std::vector<BatchIndexEntry> entries;
  if (StopsTheRun([&] { entries = ParseBatchSummary("summary.csv", bytes); })) return 0;
  CheckIndexPage(entries);
  return 0;
}
