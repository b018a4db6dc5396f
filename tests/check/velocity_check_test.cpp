// check on rv.txt: the time scale it assumed, velocities it cannot weigh,
// tags it skips; and how check of a folder takes rv.txt in.
#include "check/velocity_check.hpp"

#include <gtest/gtest.h>

#include "check/check_listing.hpp"
#include "support/files.hpp"

namespace {

TEST(VelocityCheck, ScaleSigmaAndSkippedTags) {
  const std::vector<CheckFinding> findings = CheckVelocities(ParseVelocityFile(
      "rv.txt", "45533.4 3.2 0.5 A\n45533.4 -10.2 0 B\n45534 2.9 A\n45536 0.2 10 Va+b\n"));
  // The findings on single velocities come first, then the tag counts, the time scale and the
  // skipped tags; the indexes below rest on that order.
  ASSERT_EQ(findings.size(), 5u);
  EXPECT_EQ(findings[0].level, FindingLevel::kWarning);
  EXPECT_EQ(findings[0].line, 2);
  // rfind from position 0 can match only at the start, so this tests a prefix and leaves the rest
  // of the wording free.
  EXPECT_EQ(findings[0].text.rfind("the velocity's sigma is 0", 0), 0u) << findings[0].text;
  EXPECT_EQ(findings[1].line, 3);
  EXPECT_EQ(findings[1].text.rfind("the velocity has no sigma", 0), 0u) << findings[1].text;
  EXPECT_EQ(findings[2].text, "2 velocities of A and 1 of B");
  // Three of the four velocities, since the line tagged Va+b is left out of the count.
  EXPECT_EQ(findings[3].text.rfind("times read as JD - 2400000 (3 velocities); times of", 0), 0u)
      << findings[3].text;
  EXPECT_EQ(findings[4].text, "skipped, not a component's velocity: lines 4 (Va+b)");

  const std::vector<CheckFinding> modified =
      CheckVelocities(ParseVelocityFile("rv.txt", "# time: MJD\n51544.5 1 0.5 A\n"));
  // The one velocity has a sigma above 0, so nothing comes before the tag counts at index 0 and
  // the time scale at 1.
  EXPECT_EQ(modified[1].text,
            "times read as MJD = JD - 2400000.5 (1 velocity), as its line \"# time: MJD\" says");
  EXPECT_EQ(modified[0].text, "1 velocity of A and 0 of B (single-lined)");
}

TEST(VelocityCheck, CheckOfAFolderCountsItsWarnings) {
  const TempDir dir;
  WriteFileBytes(dir.File("input.txt"),
                 "2000.1 10 0.5\n2001.2 20 0.5\n2002.3 30 0.5\n2003.4 40 0.5\n");
  // Checked once before rv.txt exists, so that warnings about the four positions cancel out and
  // the difference of 1 comes from the velocity's sigma of 0 alone.
  const InputCheck without = CheckPairInput(PairFolder{dir.path()});
  WriteFileBytes(dir.File("rv.txt"), "2451545.0 3.2 0 A\n");
  const InputCheck with = CheckPairInput(PairFolder{dir.path()});
  EXPECT_EQ(with.warnings, without.warnings + 1);
  const std::string listing = CheckListing(with);
  EXPECT_NE(listing.find(dir.path() + "/rv.txt:1: warning: the velocity's sigma is 0"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("rv.txt: note: times read as JD (1 velocity)"), std::string::npos)
      << listing;
}

}  // namespace
