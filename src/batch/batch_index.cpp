/*
 * Reads a batch's summary table into entries and decides which pairs have a page to link. Parsing
 * works on the bytes alone and finds columns by header name, so their order is free. The disk is
 * consulted afterwards: each entry's folder name is first matched to an existing folder, and only
 * then is its page looked up.
 */
#include "batch/batch_index.hpp"

#include <map>

#include "text/csv_line.hpp"
#include "text/csv_records.hpp"
#include "text/output_text.hpp"
#include "text/utf8_text.hpp"
#include "catalogue/pair_summary.hpp"
#include "platform/byte_file.hpp"
#include "platform/directories.hpp"
#include "platform/run_error.hpp"

namespace {

// An empty name or "." would lead back to the batch folder itself, and ".." to its parent.
bool IsOneFolder(const std::string& directory) {
  return !directory.empty() && directory != "." && directory != ".." &&
         directory.find('/') == std::string::npos;
}

}  // namespace

std::vector<BatchIndexEntry> ParseBatchSummary(const std::string& name, std::string_view bytes) {
  const std::vector<CsvRecord> records = ReadCsvRecords(name, bytes, false);
  if (records.empty()) StopRun(RunErrorCode::kDataError, name + ": no header line");
  std::map<std::string, std::size_t> place;
  // emplace keeps the first position when the header repeats a name, so a later duplicate column
  // is ignored.
  for (std::size_t k = 0; k < records[0].fields.size(); ++k) place.emplace(records[0].fields[k], k);
  for (const char* column : {"name", "directory", "state"})
    if (place.find(column) == place.end())
      StopOnDataLine(name, records[0].line,
                 std::string("the header names no column \"") + column +
                     "\" (a summary of orbit-tools summary --format csv is expected)");

  std::vector<BatchIndexEntry> entries;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    // Must come before the field count: a blank line has one empty field, fewer than the three or
    // more of a valid header, and would stop the run.
    if (record.fields.size() == 1 && record.fields[0].empty()) continue;  // a blank line
    if (record.fields.size() < records[0].fields.size())
      StopOnDataLine(name, record.line,
                 std::to_string(record.fields.size()) + " fields, where the header names " +
                     std::to_string(records[0].fields.size()));
    // A column the header lacks gives empty text; at->second is in range because shorter records
    // were refused above.
    auto field = [&](const char* column) {
      const auto at = place.find(column);
      // The summary marks texts for spreadsheets; no number starts with the mark.
      return at == place.end() ? std::string()
                               : UnmarkedSpreadsheetText(record.fields[at->second]);
    };
    BatchIndexEntry e;
    e.line = record.line;
    e.name = field("name");
    e.directory = field("directory");
    e.state = field("state");
    e.message = field("message");
    e.runStatus = field("run_status");
    e.P = field("P");
    e.a = field("a");
    e.e = field("e");
    e.i = field("i");
    e.nUsed = field("n_used");
    e.rms = field("rms");
    e.grade = field("grade");
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<BatchIndexEntry> ReadBatchIndex(const std::string& pairsDirectory) {
  const std::string summary = pairsDirectory + "/" + kBatchSummaryFileName;
  std::vector<BatchIndexEntry> entries = ParseBatchSummary(summary, ReadAllBytes(summary));
  for (BatchIndexEntry& e : entries) {
    // The summary writes a folder's name under the rule of the outputs: one
    // that is not UTF-8 as its Latin-1 reading, control characters as \xNN.
    // The folder on disk has the bytes they came from.
    if (!NameExists(pairsDirectory + "/" + e.directory)) {
      const std::string shown = BytesShownBy(e.directory);
      // The Latin-1 reading is tried first: a folder named with the single byte E9 appears in the
      // summary as the two-byte UTF-8 é. If neither candidate exists, the summary's text stays.
      for (const std::optional<std::string>& bytes : {Latin1Bytes(shown), std::optional(shown)})
        if (bytes && NameExists(pairsDirectory + "/" + *bytes)) {
          e.directory = *bytes;
          break;
        }
    }
    // Comes after the recovery above, so that both the one-folder test and the page lookup see the
    // final name.
    e.hasPage = e.state == SummaryStateName(SummaryState::kComplete) && IsOneFolder(e.directory) &&
                NameExists(pairsDirectory + "/" + e.directory + "/" + kPairPageFileName);
  }
  return entries;
}
