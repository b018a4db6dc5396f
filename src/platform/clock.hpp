#pragma once

#include <cstdint>

#include "platform/extended.hpp"

// Minutes in a day: the factor (60 x 24) that turns a difference of two
// clock readings into minutes.
inline constexpr Extended kMinutesPerHour = 60.0L;
inline constexpr Extended kHoursPerDay = 24.0L;

// Modified Julian date of a calendar date and an hour of that day.
//   day, month, year  the date; dates up to 1582 October 4 are Julian, later
//                     ones Gregorian
//   hours             hours of the day, 0 <= hours < 24, with fraction
// Returns the MJD in days with the hours as fraction.
// Notes: the dates 1582 October 5 ... 14, which neither calendar has, are
// taken as Gregorian (October 5 gives -100850).
Extended ModifiedJulianDate(std::uint16_t day, std::uint16_t month, std::uint16_t year,
                            Extended hours);

// The MJD of the current local date and time, to a hundredth of a second.
Extended ClockNow();

// Minutes from the clock reading `start` to now: (ClockNow - start) x 60 x 24.
Extended MinutesSince(Extended start);

// Where ClockNow takes its reading from. Tests put a clock of their own in
// place for the lifetime of a ClockScope.
using ClockSource = Extended (*)();
class ClockScope {
 public:
  explicit ClockScope(ClockSource source);
  ~ClockScope();
  ClockScope(const ClockScope&) = delete;
  ClockScope& operator=(const ClockScope&) = delete;

 private:
  ClockSource previous_;
};
