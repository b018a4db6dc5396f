#pragma once

#include <string>
#include <string_view>
#include <vector>

// The index of a batch of pairs (a folder PAIRS with a folder per pair):
// what its summary says of each pair, and whether the pair has a page to
// link to.

// The batch's summary: the header line and one line per pair of
// `orbit-tools summary --format csv`, which the batch scripts write.
inline constexpr const char* kBatchSummaryFileName = "summary.csv";
// A pair's page, as `orbit-tools page` writes it for a batch.
inline constexpr const char* kPairPageFileName = "orbit.html";

// One pair: the fields of its summary line by column name, as written
// (empty when the line leaves them empty or the summary has no such column),
// a leading "'" of the spreadsheet mark (SpreadsheetText) taken off.
struct BatchIndexEntry {
  long line = 0;  // of the summary
  std::string name;
  // The pair's folder, relative to PAIRS: the summary's text, or, when no
  // such folder is there, the bytes on disk of the name it shows (a name
  // that is not UTF-8 written as its Latin-1 reading, control characters as
  // \xNN; see OutputText).
  std::string directory;
  std::string state;      // "complete", "no-report", "run-failed", ...
  std::string message;
  std::string runStatus;
  std::string P, a, e, i;  // years, arcsec, -, degrees
  std::string nUsed;
  std::string rms;  // arcsec
  std::string grade;
  // True when the state is "complete", PAIRS/directory/orbit.html is there
  // and the directory is one folder of PAIRS (no "/", not "." or ".."): only
  // such a page is linked (a page left from an earlier run of a pair that
  // now fails is not).
  bool hasPage = false;
};

// The entries of a summary, in its order.
//   name   the file's name, used in messages
//   bytes  its contents
// Stops with the data error, naming the file and the line, when it has no
// header line with the columns name, directory and state, or a line has
// fewer fields than the header (see ReadCsvRecords for the others).
std::vector<BatchIndexEntry> ParseBatchSummary(const std::string& name, std::string_view bytes);

// The entries of PAIRS/summary.csv, with hasPage looked up. A summary that
// cannot be read stops the run with its input/output error.
std::vector<BatchIndexEntry> ReadBatchIndex(const std::string& pairsDirectory);
