/*
 * Checks the conversion of calendar dates to day numbers and the clock that reports the present as
 * such a number. The conversion is tested first, against fixed values and across midnight. The
 * clock tests then build their readings and limits with it, once on a substituted clock and once
 * on the system's.
 */
#include "platform/clock.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ModifiedJulianDate, Table) {
  struct Case {
    std::uint16_t day, month, year;
    Extended hours;
    Extended want;
  };
  // Hours enter as a fraction of the day: 18 hours on day 51543 give 51543.75. Halves and quarters
  // are exact in binary, so exact comparison works.
  const Case cases[] = {
      {1, 1, 2000, 12, 51544.5L},
      {17, 11, 1858, 0, 0},
      {4, 10, 1582, 0, -100841},   // the last Julian date
      {15, 10, 1582, 0, -100840},  // the first Gregorian date, one day later
      {5, 10, 1582, 0, -100850},   // neither calendar's date: evaluated as Gregorian
      {28, 2, 2024, 0, 60368},
      {29, 2, 2024, 0, 60369},
      {1, 3, 2024, 0, 60370},
      {31, 12, 1999, 18, 51543.75L},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ModifiedJulianDate(c.day, c.month, c.year, c.hours), c.want)
        << c.year << "-" << c.month << "-" << c.day;
}

TEST(ModifiedJulianDate, MidnightKeepsTheOrder) {
  const Extended beforeMidnight = ModifiedJulianDate(31, 12, 2026, 23.0L + 59.99L / 60);
  const Extended afterMidnight = ModifiedJulianDate(1, 1, 2027, 0.01L / 60);
  EXPECT_LT(beforeMidnight, afterMidnight);
  EXPECT_NEAR(static_cast<double>((afterMidnight - beforeMidnight) * 1440), 0.02, 1e-9);
}

// FakeClock reads this at each call, so assigning it moves the time under an installed scope.
Extended fakeNow = 0;
Extended FakeClock() { return fakeNow; }

TEST(ClockNow, MinutesFromTwoReadings) {
  ClockScope scope(FakeClock);
  fakeNow = ModifiedJulianDate(22, 12, 2026, 10);
  const Extended start = ClockNow();
  fakeNow = ModifiedJulianDate(22, 12, 2026, 10 + 1.0L / 60);
  EXPECT_NEAR(static_cast<double>(ClockNow() - start), 1.0 / 1440, 1e-12);
  EXPECT_NEAR(static_cast<double>(MinutesSince(start)), 1.0, 1e-7);
}

TEST(ClockNow, SystemClockIsTodayAndAdvances) {
  const Extended a = ClockNow();
  // Any day of this century.
  EXPECT_GT(a, ModifiedJulianDate(1, 1, 2000, 0));
  EXPECT_LT(a, ModifiedJulianDate(1, 1, 2100, 0));
  // Two quick readings may be equal, hence not a strict comparison.
  EXPECT_GE(ClockNow(), a);
}

}  // namespace
