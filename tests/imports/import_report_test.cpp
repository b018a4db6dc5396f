// The report of an import on standard error.
#include "imports/import_report.hpp"

#include <gtest/gtest.h>

#include <string>

#include "imports/measure_table.hpp"
#include "support/files.hpp"

namespace {

// Compares the whole text of a report, so that a changed word, order or blank shows. One test
// takes the WDS excerpt through parsing, selection and notes; the other gives ImportReport a small
// table with empty notes, and the report shrinks to the counts, the group of skipped lines and the
// files written.
TEST(ImportReport, OfTheExcerpt) {
  const WdsImport import = ImportWdsMeasures(
      ParseWdsMeasuresFile(
          "excerpt.txt", ReadFileBytes(SourceDir() + "/tests/data/wds/wds18540+3723-excerpt.txt")),
      {"", {}, {"Hg"}, "q", false});
  EXPECT_EQ(
      ImportReport(import.measures, WdsImportNotes(import), "bu137/input.txt", "bu137/pair.txt"),
      "excerpt.txt: 26 measure lines read, 19 used, 7 skipped\n"
      "  skipped, no rho: 2 (lines 18, 19)\n"
      "  skipped, neither theta nor rho: 2 (lines 24, 33)\n"
      "  skipped, technique Hg excluded: 2 (lines 30, 32)\n"
      "  skipped, flag \"q\" excluded: 1 (line 35)\n"
      "  used with the flag \":\": 4 (lines 12, 22, 25, 26)\n"
      "  used with the flag \"V\": 1 (line 15)\n"
      "  used with the flag \"P\": 5 (lines 22, 25, 26, 31, 37)\n"
      "  techniques of the measures used: Ma 5, Mb 1, Mr 1, Mc 1, Su 3, Ht 1, Sc 1, C 2, "
      "S 4\n"
      "  the summary line (line 11) states 140 measures; the file holds 26 measure lines of "
      "the pair (an excerpt, or a file cut short?)\n"
      "  pair.txt records 1 published orbit as comments\n"
      "wrote bu137/input.txt (19 measures) and bu137/pair.txt");
}

TEST(ImportReport, ListsAtMostTwelveLinesAGroup) {
  std::string table = "epoch theta rho\n";
  for (int k = 0; k < 14; ++k) table += "2000." + std::to_string(k) + " . 1.5\n";
  table += "2001 10 1.5\n";
  const MeasureImport m = ParseMeasureTable("t.txt", table, {});
  EXPECT_EQ(ImportReport(m, {}, "p/input.txt", "p/pair.txt"),
            "t.txt: 15 measure lines read, 1 used, 14 skipped\n"
            "  skipped, no theta: 14 (lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, ...)\n"
            "wrote p/input.txt (1 measure) and p/pair.txt");
}

}  // namespace
