/*
 * Checks how a report is joined to the measures of its input.txt, and what happens when the two do
 * not fit. ReadPairRun returns a state for each outcome, while ReadFinishedRun stops with a status
 * and message when the run is not usable; StopOf turns that stop into values a test can compare.
 * Most tests copy an example into a temporary folder, edit one of its two files and read it back.
 * Order matters there: copy, then edit, then read.
 */
#include "pair/finished_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/number_format.hpp"
#include "platform/run_error.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/report_edits.hpp"

namespace {

// The observation arrays count from 1, so the loop runs up to and including obsCount. Any code
// other than 0 means excluded.
long ExcludedCount(const ObservationSet& set) {
  long n = 0;
  for (long i = 1; i <= set.obsCount; ++i) n += set.obsExcluded[i] != 0 ? 1 : 0;
  return n;
}

// The status and message ReadFinishedRun stops with; status 0 when it
// does not stop.
int StopOf(const PairFolder& folder, std::string* message) {
  // `message` is left untouched when nothing is thrown. An exception other than RunStop passes
  // through and fails the test.
  try {
    ReadFinishedRun(folder);
  } catch (const RunStop& stop) {
    *message = stop.message();
    return stop.status();
  }
  return 0;
}

// Replaces the first occurrence of `from` in a file by `to`.
void EditFile(const std::string& path, const std::string& from, const std::string& to) {
  std::string bytes = ReadFileBytes(path);
  const std::size_t at = bytes.find(from);
  // Text that is not found must fail here; otherwise the file would stay unedited and the test
  // would examine the plain example.
  ASSERT_NE(at, std::string::npos) << from;
  WriteFileBytes(path, bytes.replace(at, from.size(), to));
}

TEST(FinishedRun, EveryExampleIsCompleteAndItsFilesStayAsTheyWere) {
  for (const std::string& name : ExampleFolderNames()) {
    TempDir dir;
    CopyExampleFolder(name, dir.path(), true);
    // Read before the run is loaded, to be compared afterwards: reading a folder must not rewrite
    // its input.
    const std::string input = ReadFileBytes(dir.File("input.txt"));
    const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
    EXPECT_EQ(run.state, RunState::kComplete) << name;
    EXPECT_TRUE(run.problem.empty()) << name;
    ASSERT_TRUE(run.model.has_value()) << name;
    const ObservationSet& set = *run.measures.set;
    EXPECT_EQ(ExcludedCount(set), static_cast<long>(run.report->excluded.size())) << name;
    EXPECT_EQ(static_cast<std::size_t>(set.obsCount),
              run.report->inUse.size() + run.report->excluded.size())
        << name;
    EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), input) << name << ": input.txt changed";
  }
}

TEST(FinishedRun, TheOutliersAreTheExcludedMeasures) {
  TempDir dir;
  CopyExampleFolder("synthetic-outliers", dir.path(), true);
  const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  const ObservationSet& set = *run.measures.set;
  // The two gross errors of the example, at the epochs of its report.
  std::vector<std::string> excluded;
  // Epochs are stored relative to epochOrigin, so the origin is added back before printing. Width
  // 10 with 5 decimals just fits "1998.32609", so no padding gets into the comparison.
  for (long i = 1; i <= set.obsCount; ++i)
    if (set.obsExcluded[i] == 3)
      excluded.push_back(FormatFixed(set.obsEpoch[i] + set.epochOrigin, 10, 5));
  EXPECT_EQ(excluded, (std::vector<std::string>{"1998.32609", "2004.42391"}));
}

TEST(FinishedRun, WithoutAReport) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), false);
  const PairFolder folder{dir.path()};
  // The same folder is read both ways: ReadPairRun reports the missing file as a state and still
  // delivers the 17 measures, while ReadFinishedRun stops.
  const PairRun run = ReadPairRun(folder);
  EXPECT_EQ(run.state, RunState::kNoReport);
  EXPECT_FALSE(run.report.has_value());
  EXPECT_EQ(run.measures.set->obsCount, 17);
  std::string message;
  EXPECT_EQ(StopOf(folder, &message), 2);
  EXPECT_EQ(message, "Runtime error 2: file not found: " + dir.File("output.txt") +
                         " not found; run orbit first");
}

TEST(FinishedRun, AReportWithoutAnOrbit) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), "1998.5 10 0.5\n1999.5 20 0.6\n2000.5 30 0.7\n");
  // A report of blank lines is a valid one for too few measures: 3 are given and an orbit needs 4.
  WriteFileBytes(dir.File("output.txt"), "\n\n");
  const PairRun run = ReadPairRun(PairFolder{dir.path()});
  EXPECT_EQ(run.state, RunState::kNoOrbit);
  EXPECT_FALSE(run.model.has_value());
  std::string message;
  EXPECT_EQ(StopOf(PairFolder{dir.path()}, &message), 65);
  EXPECT_EQ(message, "Runtime error 65: data error: " + dir.File("output.txt") +
                         " holds no orbit: the run had 3 measures, and an orbit needs at least 4");

  // The same report beside 17 measures belongs to another input.txt.
  CopyExampleFolder("gj765.2", dir.path(), false);
  EXPECT_EQ(ReadPairRun(PairFolder{dir.path()}).state, RunState::kMismatch);
}

TEST(FinishedRun, AReportCutShortAfterTheElements) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  std::string report = ReadFileBytes(dir.File("output.txt"));
  // Keeps what stands before "RMS=", that is the elements without the fit. The edit of e then
  // explains the early end, as 12.5 exceeds the limit of 10; the new text has the length of the
  // old one, so the columns stay in place.
  report = report.substr(0, report.find("RMS=")) + "\n\n";
  WriteFileBytes(dir.File("output.txt"), report);
  EditFile(dir.File("output.txt"), "e    =     0.234428582478589", "e    =    12.500000000000000");
  const PairRun run = ReadPairRun(PairFolder{dir.path()});
  EXPECT_EQ(run.state, RunState::kCutShort);
  ASSERT_TRUE(run.model.has_value());
  EXPECT_EQ(run.model->record.e, 12.5L);
  EXPECT_EQ(run.problem, dir.File("output.txt") +
                             " holds no fit of the measures: the orbit's e = 12.500000 exceeds 10, "
                             "so the report ends after the elements");
}

TEST(FinishedRun, RmsUndefined) {
  TempDir dir;
  CopyExampleFolder("gj765.2", dir.path(), true);
  // Every measure moved to the table of excluded ones.
  std::string report = WithMeasuresExcluded(ReadFileBytes(dir.File("output.txt")), 0);
  // The value's field of 22 characters after "RMS=" is replaced by the word, padded on the left.
  report.replace(report.find("RMS=") + 4, 22, "             undefined");
  WriteFileBytes(dir.File("output.txt"), report);
  const PairRun run = ReadPairRun(PairFolder{dir.path()});
  EXPECT_EQ(run.state, RunState::kRmsUndefined);
  EXPECT_EQ(ExcludedCount(*run.measures.set), 17);
  EXPECT_EQ(run.problem, dir.File("output.txt") + " has RMS undefined: no measure is in use");
}

TEST(FinishedRun, AReportOfAnotherInput) {
  const std::string mismatch = ": output.txt does not match input.txt; run orbit again";
  // Three cases change the input and three the report, since either side may be the one that no
  // longer fits. The second is a matter of 0.0000001, one unit in the report's seventh decimal.
  const struct {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
  } kCases[] = {
      {"a position angle changed", "input.txt", "264.7", "264.8"},
      {"a separation changed in its last printed place", "input.txt", "0.052", "0.0520001"},
      {"a measure added", "input.txt", "1993.844 264.7 0.052", "1993.844 264.7 0.052\n2001 1 1"},
      {"the excluded measure's weight", "output.txt", "--------    1.0000000",
       "--------    2.0000000"},
      {"the excluded measure's code", "output.txt", "--------    1.0000000",
       "-------A    1.0000000"},
      {"a measure in use changed in the report", "output.txt", "1994.71300    0.1290000",
       "1994.71300    0.1290001"},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    CopyExampleFolder("gj765.2", dir.path(), true);
    EditFile(dir.File(c.file), c.from, c.to);
    const PairRun run = ReadPairRun(PairFolder{dir.path()});
    EXPECT_EQ(run.state, RunState::kMismatch) << c.what;
    // A report that does not match must leave no trace: no measure may be marked excluded on its
    // word, not even those whose lines still fit.
    EXPECT_EQ(ExcludedCount(*run.measures.set), 0) << c.what;
    std::string message;
    EXPECT_EQ(StopOf(PairFolder{dir.path()}, &message), 65) << c.what;
    EXPECT_EQ(message, "Runtime error 65: data error: " + dir.path() + mismatch) << c.what;
  }
}

// Two identical measures, as a run of orbit reports them: whichever of the
// two a table line is matched to, each line takes one of them.
TEST(FinishedRun, IdenticalMeasuresAreInterchangeable) {
  TempDir dir;
  std::string input = ReadFileBytes(SourceDir() + "/examples/gj765.2/input.txt");
  // Both lines repeat measures that are already in the example, which makes 17 + 2 = 19. The
  // example's own report knows 17, so orbit has to be run to get a fitting one.
  input += "1997.789 303.0 0.166\n1993.351 151.7 0.035\n";
  WriteFileBytes(dir.File("input.txt"), input);
  const ProgramResult orbit = RunOrbit(dir.path());
  ASSERT_EQ(orbit.exitStatus, 0) << orbit.err;
  const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  EXPECT_EQ(run.measures.set->obsCount, 19);
  // Were two excluded lines matched to the same measure, it would be counted once and the sum
  // would fall short of the report's table.
  EXPECT_EQ(ExcludedCount(*run.measures.set), static_cast<long>(run.report->excluded.size()));
}

}  // namespace
