// rv.txt: the time scales read by the size of the time, the component
// tags, the lines skipped and the lines refused.
#include "pair/velocity_file.hpp"

#include <gtest/gtest.h>

#include "support/run_stop.hpp"

namespace {

// One input text with a single velocity line, and the scale and full Julian date that line must be
// read as.
struct TimeCase {
  const char* text;
  VelocityTimeScale scale;
  long double julianDate;
};

// Without a "# time:" line the number's size picks the scale: 51545.0 gains 2400000 and becomes
// 2451545.0. A "# time: MJD" line overrides that, so 51544.5 gains 2400000.5 and gives the same
// date, wherever in the file the line stands.
TEST(VelocityFile, TheTimeScaleFollowsTheSizeOfTheTime) {
  const TimeCase cases[] = {
      {"2451545.0 1 0.5 A\n", VelocityTimeScale::kJulianDate, 2451545.0L},
      {"51545.0 1 0.5 A\n", VelocityTimeScale::kReducedJulianDate, 2451545.0L},
      {"# time: MJD\n51544.5 1 0.5 A\n", VelocityTimeScale::kModifiedJulianDate, 2451545.0L},
      {"51544.5 1 0.5 A\n# time: mjd (said after the line, for the whole file)\n",
       VelocityTimeScale::kModifiedJulianDate, 2451545.0L},
      {"1900.0 1 0.5 A\n", VelocityTimeScale::kBesselianYear, 2415020.31352L},
  };
  for (const TimeCase& c : cases) {
    const VelocityFile file = ParseVelocityFile("rv.txt", c.text);
    // Stops the test here on a wrong count, since measures[0] is read next.
    ASSERT_EQ(file.measures.size(), 1u) << c.text;
    EXPECT_EQ(file.measures[0].scale, c.scale) << c.text;
    EXPECT_NEAR(static_cast<double>(file.measures[0].julianDate),
                static_cast<double>(c.julianDate), 1e-6)
        << c.text;
  }
  // J2000.0 is the Besselian year 2000.0012775.
  EXPECT_NEAR(static_cast<double>(BesselianYearOfJulianDate(2451545.0L)), 2000.0012775, 1e-7);
  // Year to date and back must return the same year, to within a few roundings of a double near
  // 1993.
  EXPECT_NEAR(static_cast<double>(BesselianYearOfJulianDate(JulianDateOfBesselianYear(1993.15L))),
              1993.15, 1e-12);
}

TEST(VelocityFile, ComponentsSigmaAndSkippedTags) {
  const VelocityFile file = ParseVelocityFile(
      "rv.txt",
      "# comment\n\n45533.464 3.20 0.50 Va COR\r\n45533.464 -10.26 0.50 Vb\n"
      "45534 1 0.5 a\n45534 2 0.5 1\n45534 3 0.5 b\n45534 4 0.5 2\n45535 5 B\n"
      "45536 0.235 10.0 Va+b blend\n  45537\t6\t0\tA\n");
  ASSERT_EQ(file.measures.size(), 8u);
  const VelocityComponent A = VelocityComponent::kPrimary;
  const VelocityComponent B = VelocityComponent::kSecondary;
  const VelocityComponent expected[] = {A, B, A, A, B, B, B, A};
  for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(file.measures[k].component, expected[k]) << k;
  EXPECT_EQ(file.measures[0].line, 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(file.measures[1].velocity), -10.26);
  // With three fields the third may be the tag, which leaves sigma unset; a written 0, as in
  // measures[7], is a value.
  EXPECT_FALSE(file.measures[6].sigma.has_value());  // "45535 5 B"
  EXPECT_DOUBLE_EQ(static_cast<double>(*file.measures[7].sigma), 0.0);
  ASSERT_EQ(file.skipped.size(), 1u);
  EXPECT_EQ(file.skipped[0].line, 10);
  EXPECT_EQ(file.skipped[0].tag, "Va+b");
  // The skipped blend is not among the 8 counted.
  EXPECT_EQ(TimeScalesText(file), "JD - 2400000 (8 velocities)");
  EXPECT_EQ(TimeScalesText(ParseVelocityFile("rv.txt", "# none\n")), "no velocities");
}

TEST(VelocityFile, RefusedLinesNameTheLine) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"45533 3.2\n", "rv.txt, line 1: a velocity line is"},
      {"x 3.2 0.5 A\n", "rv.txt, line 1: \"x\" is not a number (the time)"},
      {"# c\n45533 fast 0.5 A\n", "rv.txt, line 2: \"fast\" is not a number (the velocity)"},
      {"45533 3.2 -0.5 A\n", "rv.txt, line 1: the velocity's sigma is below 0"},
      {"45533 3.2 0.5\n", "rv.txt, line 1: no component"},
      {"500 3.2 0.5 A\n", "rv.txt, line 1: the time is a Julian date"},
      {"3000000 3.2 0.5 A\n# time: HJD\n", "rv.txt, line 2: \"# time:\" names the scale"},
  };
  for (const auto& c : cases) {
    const StopResult stop = StopOf([&] { ParseVelocityFile("rv.txt", c.text); });
    EXPECT_EQ(stop.status, 65) << c.text;
    // Only a part of the message is compared, so its remaining words may change.
    EXPECT_NE(stop.message.find(c.problem), std::string::npos) << stop.message;
  }
}

}  // namespace
