/*
 * Turns calendar dates into day counts and reads the current time through a replaceable function
 * pointer. ClockNow calls whatever clockSource holds, at first SystemClock, which splits the local
 * time into a date and an hour and hands them to ModifiedJulianDate. ClockScope swaps that pointer
 * and restores the one it found, so nested scopes must end in reverse order.
 */
#include "platform/clock.hpp"

#include <cmath>
#include <ctime>

namespace {

// Last date key (year * 10000 + month * 100 + day) of the Julian calendar.
constexpr Extended kLastJulianKey = 15821004.1L;
constexpr long kMjdOffset = 679004;
// The extra 0.0001 keeps products such as 30.6 x 5 = 153 from landing just below the whole number
// and losing a day when truncated.
constexpr Extended kDaysPerMonthFactor = 30.6001L;

Extended SystemClock() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  const Extended hundredths = static_cast<Extended>(now.tv_nsec / 10000000);
  const Extended hours = static_cast<Extended>(local.tm_hour) +
                         static_cast<Extended>(local.tm_min) / 60 +
                         static_cast<Extended>(local.tm_sec) / 3600 + hundredths / 360000;
  return ModifiedJulianDate(static_cast<std::uint16_t>(local.tm_mday),
                            static_cast<std::uint16_t>(local.tm_mon + 1),
                            static_cast<std::uint16_t>(local.tm_year + 1900), hours);
}

ClockSource clockSource = SystemClock;

long TruncatedQuotient(long numerator, long denominator) {
  return static_cast<long>(std::trunc(static_cast<Extended>(numerator) /
                                      static_cast<Extended>(denominator)));
}

}  // namespace

Extended ModifiedJulianDate(std::uint16_t day, std::uint16_t month, std::uint16_t year,
                            Extended hours) {
  // The calendar is chosen by the date as given, before January and
  // February are counted as months 13 and 14 of the year before.
  const Extended key = static_cast<Extended>(year) * 10000 + static_cast<Extended>(month) * 100 +
                       static_cast<Extended>(day);
  long y = year;
  long m = month;
  if (m <= 2) {
    m += 12;
    y -= 1;
  }
  long leapDays = 0;
  if (key <= kLastJulianKey) {
    // Adding 4716 keeps the dividend positive for January of year 0 (y = -1), where truncation
    // would otherwise round up. For 1582 this gives 393 against 383 in the other branch, so
    // October 4 (-100841) is followed directly by October 15 (-100840).
    leapDays = TruncatedQuotient(y + 4716, 4) - 1181;
  } else {
    leapDays = TruncatedQuotient(y, 400) - TruncatedQuotient(y, 100) + TruncatedQuotient(y, 4);
  }
  const long monthDays =
      static_cast<long>(std::trunc(kDaysPerMonthFactor * static_cast<Extended>(m + 1)));
  // 2000 January 1 is day 1 of month 13 of 1999: 729635 - 679004 + 484 + 428 + 1 = 51544.
  const long days = 365 * y - kMjdOffset + leapDays + monthDays + day;
  return static_cast<Extended>(days) + hours / 24;
}

Extended ClockNow() { return clockSource(); }

Extended MinutesSince(Extended start) {
  return (ClockNow() - start) * kMinutesPerHour * kHoursPerDay;
}

ClockScope::ClockScope(ClockSource source) : previous_(clockSource) { clockSource = source; }

ClockScope::~ClockScope() { clockSource = previous_; }
