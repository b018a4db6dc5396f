#pragma once

#include "platform/extended.hpp"

// Constants of the orbit computations, in full extended precision where they
// are mathematical and as the system has always used them where they are
// physical (4 pi^2 is the system's 39.4784176043574, not a recomputed value).

inline constexpr Extended kPi = 3.14159265358979323846264338327950288L;
inline constexpr Extended kTwoPi = 6.28318530717958647692528676655900577L;
inline constexpr Extended kHalfPi = 1.57079632679489661923132169163975144L;

// Gravitational parameter of one solar mass in AU^3 / yr^2.
inline constexpr Extended kFourPiSquared = 39.4784176043574L;
inline constexpr Extended kSecondsPerYear = 31556926.08L;
inline constexpr Extended kKilometresPerAu = 149600000.0L;
// AU per year in one km/s (31556926.08 / 149600000).
inline constexpr Extended kAuPerYearPerKmPerSecond = 0.2109420192513369L;

// Fit measure of a trial orbit or parameter set outside the admitted region;
// larger than any real root mean square, so a rejected trial never wins.
inline constexpr Extended kRejectedFit = 1e38L;
