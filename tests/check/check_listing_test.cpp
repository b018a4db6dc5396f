/*
 * Checks the text CheckListing makes of an InputCheck: a line for each finding, in their order,
 * then a verdict with the numbers of warnings and measures, in the singular or plural.
 */
#include "check/check_listing.hpp"

#include <gtest/gtest.h>

namespace {

TEST(CheckListing, LinesAsCompilersWriteThemThenTheVerdict) {
  InputCheck check;
  check.measures = 3;
  check.warnings = 2;
  check.findings = {
      {FindingLevel::kWarning, "pairs/a/input.txt", 2, "rho = 0 is not above 0"},
      {FindingLevel::kWarning, "pairs/a/input.txt", 0, "only 3 measures"},
      {FindingLevel::kNote, "pairs/a/vesa3.res", 0, "a note"},
  };
  EXPECT_EQ(CheckListing(check),
            "pairs/a/input.txt:2: warning: rho = 0 is not above 0\n"
            "pairs/a/input.txt: warning: only 3 measures\n"
            "pairs/a/vesa3.res: note: a note\n"
            "verdict: 2 warnings in 3 measures\n");
  // The warning count is a field of its own beside the findings, so the test lowers it by hand
  // when it takes one warning out.
  check.findings.erase(check.findings.begin() + 1);
  check.warnings = 1;
  EXPECT_EQ(CheckListing(check).substr(CheckListing(check).rfind("verdict")),
            "verdict: 1 warning in 3 measures\n");
}

TEST(CheckListing, NoProblems) {
  InputCheck check;
  check.measures = 1;
  EXPECT_EQ(CheckListing(check), "verdict: no problems found in 1 measure\n");
}

}  // namespace
