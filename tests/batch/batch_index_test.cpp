// The index of a batch read from its summary: columns by name, and which
// pairs have a page to link to.
#include "batch/batch_index.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/summary_csv.hpp"
#include "platform/run_error.hpp"
#include "support/files.hpp"
#include "support/run_stop.hpp"

namespace {

// Names 29 columns, the number that the short-row case below expects in its message.
const std::string kHeader =
    "name,directory,wds,state,message,run_status,run_seconds,run_message,P,sigma_P,T,sigma_T,e,"
    "sigma_e,a,sigma_a,i,sigma_i,node,sigma_node,omega,sigma_omega,s,nu,n_used,n_excluded,grade,"
    "rms,rms_all\n";

// Covers quoting as well as lookup by name: in the second record a doubled quote stands for one
// quote, and commas inside quotes do not split the field. The blank last line must not become an
// entry.
TEST(BatchIndex, FieldsByColumnName) {
  const std::vector<BatchIndexEntry> entries = ParseBatchSummary(
      "summary.csv",
      kHeader +
          "GJ 765.2,gj765.2,,complete,,0,1.2,,11.96,,2005.04,,0.234,,0.189,,80.09,,112.9,,68.9,,"
          ",,16,1,,0.00169,0.00234\n"
          "\"a, \"\"b\"\"\",corrupt,,run-failed,\"Runtime error 106: \"\"2x4.7\"\" in input.txt, "
          "line 2\",106,0.03,x,,,,,,,,,,,,,,,,,,,,,\n"
          "\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].line, 2);
  EXPECT_EQ(entries[0].name, "GJ 765.2");
  EXPECT_EQ(entries[0].directory, "gj765.2");
  EXPECT_EQ(entries[0].state, "complete");
  EXPECT_EQ(entries[0].P, "11.96");
  EXPECT_EQ(entries[0].a, "0.189");
  EXPECT_EQ(entries[0].e, "0.234");
  EXPECT_EQ(entries[0].i, "80.09");
  EXPECT_EQ(entries[0].nUsed, "16");
  EXPECT_EQ(entries[0].rms, "0.00169");
  EXPECT_EQ(entries[0].runStatus, "0");
  EXPECT_EQ(entries[1].name, "a, \"b\"");
  EXPECT_EQ(entries[1].message, "Runtime error 106: \"2x4.7\" in input.txt, line 2");
  EXPECT_EQ(entries[1].runStatus, "106");
  // Columns in another order, and some of them only.
  const auto few = ParseBatchSummary("s.csv", "state,directory,name\ncomplete,x,X\n");
  EXPECT_EQ(few[0].name, "X");
  // A column the header does not name leaves its field empty and is no error.
  EXPECT_EQ(few[0].P, "");
}

TEST(BatchIndex, StopsOnWhatIsNoSummary) {
  // An empty file, a header without the required name column, and a row with 4 fields under the
  // full header. The messages give the line number once there is a line to blame.
  const std::pair<std::string, std::string> kCases[] = {
      {"", "s.csv: no header line"},
      {"epoch,theta,rho\n1,2,3\n", "s.csv, line 1: the header names no column \"name\""},
      {kHeader + "a,b,,complete\n", "s.csv, line 2: 4 fields, where the header names 29"},
  };
  for (const auto& [bytes, message] : kCases) {
    const StopResult stop = StopOf([&] { ParseBatchSummary("s.csv", bytes); });
    EXPECT_EQ(stop.status, 65) << bytes;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // allows further text after it.
    EXPECT_EQ(stop.message.rfind("Runtime error 65: data error: " + message, 0), 0u)
        << stop.message;
  }
}

// A link needs three things: the state complete, an orbit.html, and a folder of the pair's own.
// Each unlinked row breaks one of them.
TEST(BatchIndex, OnlyAPageOfACompletePairInItsFolderIsLinked) {
  const TempDir pairs;
  for (const char* folder : {"done", "failed", "nopage"})
    std::filesystem::create_directory(pairs.File(folder));
  // Empty files are enough, since the test expects a link from the page's presence and not from
  // its content.
  WriteFileBytes(pairs.File("done/orbit.html"), "");
  WriteFileBytes(pairs.File("failed/orbit.html"), "");  // of an earlier run
  // A page in the batch folder itself, there to be found by the rows D and E, whose directories
  // both lead back to that folder.
  WriteFileBytes(pairs.File("orbit.html"), "");
  // E leaves the batch folder and re-enters it by its own name, so comparing the directory text
  // with "." would not catch it.
  WriteFileBytes(pairs.File("summary.csv"),
                 "name,directory,state\nA,done,complete\nB,failed,run-failed\nC,nopage,complete\n"
                 "D,.,complete\nE,../" +
                     std::filesystem::path(pairs.path()).filename().string() + ",complete\n");
  const std::vector<BatchIndexEntry> entries = ReadBatchIndex(pairs.path());
  ASSERT_EQ(entries.size(), 5u);
  // In row order: A qualifies, B failed despite its old page, C has no page, and D and E name the
  // batch folder.
  const bool kLinked[] = {true, false, false, false, false};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(entries[k].hasPage, kLinked[k]) << entries[k].name;
}

// Sends awkward texts through the CSV writer and back through the reader, checking both the bytes
// in between and the folder finally linked.
TEST(BatchIndex, TheSummaryOfHostileTextsReadsBackAndLinksItsFolder) {
  const TempDir pairs;
  const std::string latin1 = "-x\xE9y";  // a name that is not UTF-8, starting as an option
  // Needs a file system that accepts names which are not valid UTF-8.
  std::filesystem::create_directory(pairs.File(latin1));
  WriteFileBytes(pairs.File(latin1 + "/orbit.html"), "");
  PairSummary summary;
  summary.name = "=HYPERLINK(\"http://x\",\"y\")";
  summary.directory = latin1;
  summary.state = SummaryState::kComplete;
  summary.message = "'@\x1B]0;t\x07";
  const std::string csv = SummaryCsvHeader() + SummaryCsvLine(summary);
  EXPECT_EQ(csv.find('\x1B'), std::string::npos) << csv;
  // A leading = would make a spreadsheet treat the cell as a formula, so the writer puts an
  // apostrophe before it.
  EXPECT_NE(csv.find("\"'=HYPERLINK("), std::string::npos) << csv;
  // The leading minus gets the same apostrophe, and the single byte E9 is written as the two-byte
  // UTF-8 form C3 A9.
  EXPECT_NE(csv.find(",'-x\xC3\xA9y,"), std::string::npos) << csv;
  WriteFileBytes(pairs.File("summary.csv"), csv);
  const std::vector<BatchIndexEntry> entries = ReadBatchIndex(pairs.path());
  ASSERT_EQ(entries.size(), 1u);
  // The reader removes the apostrophe that the writer added, so the name returns unchanged.
  EXPECT_EQ(entries[0].name, summary.name);
  // The message keeps the apostrophe it began with, but its control characters stay as visible
  // \xNN text; unlike the directory, it does not regain its original bytes.
  EXPECT_EQ(entries[0].message, "'@\\x1B]0;t\\x07");
  EXPECT_EQ(entries[0].directory, latin1);  // the folder's own bytes, to link to
  EXPECT_TRUE(entries[0].hasPage);

  // Control characters and noncharacters, shown as \xNN, name their folder too.
  for (const std::string folder : {"t\x1B]0;x\x07", "n\xEF\xBF\xBE", "x\xE9\x01"}) {
    std::filesystem::create_directory(pairs.File(folder));
    WriteFileBytes(pairs.File(folder + "/orbit.html"), "");
    PairSummary shown;
    shown.name = "n";
    shown.directory = folder;
    shown.state = SummaryState::kComplete;
    // Each pass overwrites the summary with a single row, so one entry is expected although the
    // earlier folders still exist.
    WriteFileBytes(pairs.File("summary.csv"), SummaryCsvHeader() + SummaryCsvLine(shown));
    const std::vector<BatchIndexEntry> linked = ReadBatchIndex(pairs.path());
    ASSERT_EQ(linked.size(), 1u);
    // The entry must carry the real folder name and not its \xNN spelling, or the link would lead
    // nowhere.
    EXPECT_EQ(linked[0].directory, folder);
    EXPECT_TRUE(linked[0].hasPage) << folder;
  }
}

}  // namespace
