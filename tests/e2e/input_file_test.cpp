// input.txt as users edit it: measures appended after a run, comment lines,
// and reference codes after the separation, through whole runs of the
// program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/example_folders.hpp"
#include "support/example_pairs.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/report_reader.hpp"

namespace {

const ExamplePair& NamedExample(const std::string& name) {
  for (const ExamplePair& pair : ExamplePairs())
    if (pair.name == name) return pair;
  throw std::runtime_error("no example " + name);
}

// The lines of a text without their line ends ("\n" or "\r\n").
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// `echo "2002.5 50 0.9" >> input.txt` after a run used to glue the new
// measure to the last one ("0.82002.5"), which stopped the next run. The
// rewrite now leaves a line end after the last measure; rewriting again
// changes nothing.
TEST(InputFileByHand, AMeasureAppendedAfterARunIsReadByTheNext) {
  TempDir dir;
  const std::string input = dir.File("input.txt");
  // As an editor may leave it: no line end after the last measure.
  WriteFileBytes(input, "1998.5 10 0.5\n1999.5 20 0.6\n2000.5 30 0.7\n2001.5 40 0.8");
  const ProgramResult first = RunOrbit(dir.path());
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  const std::string rewritten = ReadFileBytes(input);
  EXPECT_EQ(rewritten, "1998.5 10 0.5\r\n1999.5 20 0.6\r\n2000.5 30 0.7\r\n2001.5 40 0.8\r\n");
  const ParsedReport before = ParseReport(ReadFileBytes(dir.File("output.txt")));
  EXPECT_EQ(before.inUse.size() + before.excluded.size(), 4u);

  WriteFileBytes(input, rewritten + "2002.5 50 0.9\n");
  const ProgramResult second = RunOrbit(dir.path());
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  const std::string report = ReadFileBytes(dir.File("output.txt"));
  const ParsedReport parsed = ParseReport(report);
  ASSERT_EQ(parsed.inUse.size() + parsed.excluded.size(), 5u);
  EXPECT_NE(report.find("\n2002.50000    0.9000000   50.0000000 "), std::string::npos) << report;
  EXPECT_EQ(ReadFileBytes(input), rewritten + "2002.5 50 0.9\r\n");

  // Once more: the same file, the same report.
  const ProgramResult third = RunOrbit(dir.path());
  ASSERT_EQ(third.exitStatus, 0) << third.err;
  EXPECT_EQ(ReadFileBytes(input), rewritten + "2002.5 50 0.9\r\n");
  EXPECT_EQ(ReadFileBytes(dir.File("output.txt")), report);
}

// Comment lines at the start, between the measures and at the end, and
// remarks after "#" behind rho, change nothing of the report; the rewrite
// keeps them.
TEST(InputFileByHand, CommentsChangeNothingOfTheReport) {
  const std::string name = "synthetic-noisy";
  const std::vector<std::string> lines =
      LinesOf(ReadFileBytes(SourceDir() + "/examples/" + name + "/input.txt"));
  std::string commented = "# " + name + ", made from known elements\n\n";
  std::string kept = "# " + name + ", made from known elements\r\n\r\n";
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string remark = k % 3 == 0 ? "  # night " + std::to_string(k) : "";
    commented += lines[k] + remark + "\n";
    kept += lines[k] + remark + "\r\n";
    if (k == 4) {
      commented += "   # the next ones were measured twice\n";
      kept += "   # the next ones were measured twice\r\n";
    }
  }
  commented += "\n# end of the measures   \n\n";
  kept += "# end of the measures\r\n";
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), commented);
  const ProgramResult r = RunOrbit(dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(dir.File("output.txt")),
            ReadFileBytes(GoldenDir() + "/" + name + "/output.txt"));
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), kept);
}

// The table of excluded measures shows each one's reference code where
// "--------" stood; without weight tables nothing else of the report
// changes.
TEST(InputFileByHand, ExcludedMeasuresShowTheirCodes) {
  const ExamplePair& pair = NamedExample("synthetic-outliers");
  const std::vector<std::string> lines =
      LinesOf(ReadFileBytes(SourceDir() + "/examples/" + pair.name + "/input.txt"));
  // Line k (from 1) gets the code "obs<k>", upper-cased and filled to 8.
  std::string input;
  for (std::size_t k = 0; k < lines.size(); ++k)
    input += lines[k] + " obs" + std::to_string(k + 1) + "\n";
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), input);
  const ProgramResult r = RunOrbit(dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;

  std::string want = ReadFileBytes(GoldenDir() + "/" + pair.name + "/output.txt");
  std::size_t at = want.find("\nexcluded:\n");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(pair.outliers.size(), 2u);
  for (const ExamplePair::Outlier& o : pair.outliers) {
    at = want.find(" -------- ", at);
    ASSERT_NE(at, std::string::npos);
    std::string code = "OBS" + std::to_string(o.index + 1);
    code.resize(8, '_');
    want.replace(at + 1, 8, code);
  }
  const std::string got = ReadFileBytes(dir.File("output.txt"));
  EXPECT_EQ(got, want);
  EXPECT_EQ(ParseReport(got).excludedRefs, (std::vector<std::string>{"OBS7____", "OBS18___"}));
}

// A code longer than 8 characters stops the run before the search, naming
// file and line; the earlier report stays.
TEST(InputFileByHand, ALongCodeStopsTheRunNamingTheLine) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"),
                 "1998.5 10 0.5 WSI\n1999.5 20 0.6 Micrometer\n2000.5 30 0.7\n2001.5 40 0.8\n");
  WriteFileBytes(dir.File("output.txt"), "an earlier report\n");
  const ProgramResult r = RunOrbit(dir.path());
  EXPECT_EQ(r.exitStatus, 201);
  EXPECT_EQ(r.err, "Runtime error 201: range check error: input.txt, line 2: the reference code "
                   "\"Micrometer\" after the separation is longer than 8 characters (a remark "
                   "after the separation starts with \"#\")\n");
  EXPECT_EQ(ReadFileBytes(dir.File("output.txt")), "an earlier report\n");
}

}  // namespace
