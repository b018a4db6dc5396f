/*
 * Builds pair folders in temporary directories, summarises them with SummarisePair and checks the
 * state, message and figures that come back. One test takes an example folder with its report and
 * a run of status 0, and expects the report's numbers. The other walks a table of folders and run
 * records that yield no usable orbit: there the state and a piece of the message must say why, and
 * the figures must stay empty.
 */
#include "catalogue/pair_summary.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/example_folders.hpp"
#include "support/files.hpp"

namespace {

TEST(PairSummary, TheSummaryOfACompleteRun) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  RunRecord run;
  run.status = 0;
  run.seconds = 1.25L;
  const PairSummary s = SummarisePair(PairFolder{dir.path()}, run);
  EXPECT_EQ(s.state, SummaryState::kComplete);
  EXPECT_EQ(s.directory, dir.path());
  EXPECT_EQ(s.message, "");
  ASSERT_TRUE(s.elements);
  // Compared without a tolerance, so the L matters: where long double is wider than double, a
  // plain literal would differ in its last bits.
  EXPECT_EQ(s.elements->P, 11.967614209879263L);
  EXPECT_EQ(s.inUse, 16);
  EXPECT_EQ(s.excluded, 1);
  EXPECT_EQ(s.rms, 0.001690091773003L);
  EXPECT_EQ(s.rmsAll, 0.002341952530129L);
  EXPECT_EQ(s.run.seconds, 1.25L);
}

TEST(PairSummary, APairWithoutAUsableReportIsSummarisedWithItsStateAndWhy) {
  const struct {
    const char* what;
    void (*make)(const TempDir&);
    // The run counts even beside a complete report: status 106 with an empty text gives a message
    // built from the number, while status 201 with a text gives that text.
    RunRecord run;
    SummaryState state;
    const char* message;  // a part of it
  } kCases[] = {
      {"no report",
       [](const TempDir& d) { CopyExampleFolder("gj765.2", d.path(), false); },
       {},
       SummaryState::kNoReport,
       "output.txt"},
      {"three measures",
       [](const TempDir& d) {
         WriteFileBytes(d.File("input.txt"),
                        "1993.351 151.7 0.035\n1993.844 264.7 0.052\n1994.713 285.1 0.129\n");
         // Present but blank, so the state is kNoOrbit and not kNoReport.
         WriteFileBytes(d.File("output.txt"), "\n\n");
       },
       {},
       SummaryState::kNoOrbit,
       "holds no orbit: the run had 3 measures"},
      {"another pair's report",
       [](const TempDir& d) {
         // The observations are of one example and the report of another, so the state must come
         // from comparing the two files.
         CopyExampleFolder("synthetic-exact", d.path(), false);
         WriteFileBytes(d.File("output.txt"), ReadFileBytes(GoldenDir() + "/gj765.2/output.txt"));
       },
       {},
       SummaryState::kMismatch,
       "output.txt does not match input.txt"},
      {"a token that is no number",
       [](const TempDir& d) {
         // No output.txt is written either, yet kUnreadable is expected: an input that cannot be
         // read counts before a missing report.
         WriteFileBytes(d.File("input.txt"), "1993.351 151.7 0.035\n19x8.5 264.7 0.052\n");
       },
       {},
       SummaryState::kUnreadable,
       "Runtime error 106: invalid numeric format: \"19x8.5\""},
      {"a malformed pair.txt",
       [](const TempDir& d) {
         CopyExampleFolder("gj765.2", d.path(), true);
         WriteFileBytes(d.File("pair.txt"), "colour = red\n");
       },
       {},
       SummaryState::kUnreadable,
       "pair.txt, line 1: unknown key"},
      {"a failed run",
       [](const TempDir& d) { CopyExampleFolder("gj765.2", d.path(), true); },
       {106, 0.5L, ""},
       SummaryState::kRunFailed,
       "orbit ended with status 106"},
      {"a failed run with its message",
       [](const TempDir& d) { CopyExampleFolder("gj765.2", d.path(), true); },
       {201, std::nullopt, "Runtime error 201: range check error: ..."},
       SummaryState::kRunFailed,
       "Runtime error 201: range check error: ..."},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    c.make(dir);
    const PairSummary s = SummarisePair(PairFolder{dir.path()}, c.run);
    EXPECT_EQ(s.state, c.state) << c.what << ": " << SummaryStateName(s.state);
    EXPECT_NE(s.message.find(c.message), std::string::npos) << c.what << ": " << s.message;
    // Nothing of an orbit that is not this run's.
    EXPECT_FALSE(s.elements) << c.what;
    EXPECT_FALSE(s.rms) << c.what;
    EXPECT_FALSE(s.inUse) << c.what;
  }
}

}  // namespace
