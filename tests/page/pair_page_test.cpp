// What the report page of a folder holds beyond the report: the errors of
// the elements where they can be computed, and the ephemeris of the ten
// years after the run, dated from the report's time.
#include "page/pair_page.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/tools/written_run.hpp"

namespace {

TEST(PageEphemerisEpochs, TheTenYearsAfterTheYearOfTheRun) {
  // The year is that of UTC. 1735689600 is the first second of 2025 and gives 2026 as the first
  // epoch; one second less is still 2024 and gives 2025. The run's own year is not listed.
  const struct {
    std::int64_t reportTime;  // seconds since 1970 (UTC)
    const char* when;
    int first;
  } kCases[] = {
      {1766402103, "2025-12-22 11:15:03", 2026},
      {1735689600, "2025-01-01 00:00:00", 2026},
      {1735689599, "2024-12-31 23:59:59", 2025},
      {0, "1970-01-01 00:00:00", 1971},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.when);
    const std::vector<Extended> epochs = PageEphemerisEpochs(c.reportTime);
    ASSERT_EQ(epochs.size(), 10u);
    for (std::size_t k = 0; k < epochs.size(); ++k)
      EXPECT_EQ(epochs[k], static_cast<Extended>(c.first + static_cast<int>(k)));
  }
}

// Sets both the access and the modification time; output.txt must exist. It has to run before
// ReadPairPage, which takes the year of the run from this file.
void SetReportTime(const std::string& folder, std::int64_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/output.txt").c_str(), times, 0), 0);
}

TEST(ReadPairPage, TheErrorsWithTheMassSumOfPairTxtsParallax) {
  TempDir dir;
  WriteFigureFolder("gj765.2", dir.path());
  WriteFileBytes(dir.File("pair.txt"),
                 "parallax = 33.0 +- 1.2\nra = 19 46 24.25\ndec = +33 44 00.0\n");
  SetReportTime(dir.path(), 1766402103);
  const PairPage page = ReadPairPage(PairFolder{dir.path()});
  ASSERT_TRUE(page.errors.has_value());
  EXPECT_EQ(page.errorsProblem, "");
  ASSERT_TRUE(page.errors->mass.has_value());
  EXPECT_EQ(page.errors->mass->parallax.value, 33.0L);
  // The page's errors come without a Monte Carlo part.
  EXPECT_FALSE(page.errors->monteCarlo.has_value());
  // The same errors as orbit-tools errors computes.
  ElementErrorOptions options;
  options.parallax = Parallax{33.0L, 1.2L};
  const ElementErrors errors = ComputeElementErrors(page.run, options);
  // Exact equality is meant: the same function on the same run and parallax must give the same
  // numbers, so any difference shows that the page passed other options.
  EXPECT_EQ(page.errors->sigma, errors.sigma);
  EXPECT_EQ(page.errors->mass->error, errors.mass->error);

  const Ephemeris& ephemeris = page.ephemeris.ephemeris;
  EXPECT_TRUE(ephemeris.withErrors);
  // Follows from ra and dec in pair.txt; the folder without a position in the next test keeps the
  // orbit's equinox.
  EXPECT_EQ(ephemeris.equinox, EquinoxReference::kOfDate);
  ASSERT_EQ(ephemeris.rows.size(), 10u);
  EXPECT_EQ(ephemeris.rows.front().epoch, 2026);
  EXPECT_EQ(ephemeris.rows.back().epoch, 2035);
  for (const EphemerisRow& row : ephemeris.rows) {
    EXPECT_TRUE(row.sigmaTheta && row.sigmaRho) << row.epoch;
    EXPECT_NE(row.precession, 0) << row.epoch;
  }
}

// The time of output.txt is not set here, so the years depend on when the folder was written and
// just the number of rows is checked.
TEST(ReadPairPage, ThreeMeasuresInUseGiveNoErrorsAndSaySo) {
  TempDir dir;
  WriteFigureFolder("three-in-use", dir.path());
  const PairPage page = ReadPairPage(PairFolder{dir.path()});
  EXPECT_FALSE(page.errors.has_value());
  EXPECT_EQ(page.errorsProblem, *ElementErrorsProblem(page.run));
  EXPECT_NE(page.errorsProblem.find("3 measures in use"), std::string::npos) << page.errorsProblem;
  EXPECT_FALSE(page.ephemeris.ephemeris.withErrors);
  EXPECT_EQ(page.ephemeris.ephemeris.equinox, EquinoxReference::kOfOrbit);
  // The ephemeris must repeat the reason given for the elements, so the page cannot explain the
  // two gaps differently.
  EXPECT_EQ(page.ephemeris.orbit.withoutErrors, page.errorsProblem);
  EXPECT_EQ(page.ephemeris.ephemeris.rows.size(), 10u);
}

}  // namespace
