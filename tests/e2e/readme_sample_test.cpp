// The sample report in the README is the kept report of the bundled pair, so
// the two cannot drift apart: every line the README shows is the report's
// line at that place, and a line "..." stands for one or more lines left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/readme_blocks.hpp"

namespace {

// Empty when `sample` is `report` with "..." for left-out lines; otherwise
// the first line of the sample that is not where it should be.
std::string Mismatch(const std::vector<std::string>& sample,
                     const std::vector<std::string>& report) {
  std::size_t r = 0;
  for (std::size_t s = 0; s < sample.size(); ++s) {
    if (sample[s] == "...") {
      if (s + 1 == sample.size()) return {};  // the rest of the report left out
      // At least one line is left out; the next sample line is where it
      // next stands in the report.
      std::size_t next = r + 1;
      while (next < report.size() && report[next] != sample[s + 1]) ++next;
      if (next >= report.size()) return "sample line " + std::to_string(s + 2) + ": " + sample[s + 1];
      r = next;
      continue;
    }
    if (r >= report.size() || report[r] != sample[s])
      return "sample line " + std::to_string(s + 1) + ": " + sample[s] + "\n  report: " +
             (r < report.size() ? report[r] : "(end)");
    ++r;
  }
  if (r != report.size()) return "the sample ends before the report: " + report[r];
  return {};
}

TEST(ReadmeSample, IsTheKeptReportOfTheBundledPair) {
  const std::vector<std::string> sample = DocCodeBlockAfter("The run of `examples/gj765.2`");
  ASSERT_GT(sample.size(), 20u) << "no sample report in the documentation";
  const std::vector<std::string> report =
      LinesOf(ReadFileBytes(SourceDir() + "/tests/golden/gj765.2/output.txt"));
  EXPECT_EQ(Mismatch(sample, report), "");
}

TEST(ReadmeSample, LeftOutLinesAreMarkedAndNothingElseDiffers) {
  const std::vector<std::string> report = {"a", "b", "c", "d", "e"};
  EXPECT_EQ(Mismatch({"a", "b", "c", "d", "e"}, report), "");
  EXPECT_EQ(Mismatch({"a", "...", "d", "e"}, report), "");
  EXPECT_EQ(Mismatch({"a", "b", "..."}, report), "");
  EXPECT_NE(Mismatch({"a", "...", "b", "c", "d", "e"}, report), "");  // "..." leaves out a line
  EXPECT_NE(Mismatch({"a", "b", "x", "d", "e"}, report), "");
  EXPECT_NE(Mismatch({"a", "b", "c", "d"}, report), "");
  EXPECT_NE(Mismatch({"a", "...", "z"}, report), "");
}

}  // namespace
