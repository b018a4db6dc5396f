#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pair/pair_folder.hpp"
#include "pair/pair_measures.hpp"
#include "platform/extended.hpp"

// The absolute errors of a pair's positions from its weight tables, for a
// fit that weighs each measure by 1 / sigma^2 rather than by the run's
// relative weights.
//
// Each measure's reference code is the token after rho on rho's line of
// input.txt ("--------" when there is none). Its sigma is that of the
// tables as a run reads them: the last reference line of vesa3.res for the
// code, replaced by the class sigma when ref10.res assigns the code to a
// class, else the sigma of class 1 (the "allmal" lines of vesa3.res). Codes
// compare in upper case, the tables' first 8 characters with trailing
// blanks dropped.

// Measures with a sigma of this or more are left out, as the files of
// combined orbits mean such a sigma.
inline constexpr Extended kLeftOutPositionSigma = 1;  // arcsec

struct PositionSigmas {
  // One per measure of the set (element i - 1 for measure i), arcsec; empty
  // when the folder has no vesa3.res or the set was thinned.
  std::vector<Extended> sigma;
  std::string source;  // how the measures are weighed, for outputs
};

// The sigmas of the measures of the folder.
//   folder    where input.txt and the tables are
//   measures  its measures as PrepareMeasures reads them
// Notes: a table line whose numbers cannot be read, a class outside 1 ...
// 10 and a sigma that rates a measure but is not above 0 (or a class that
// no line defines) stop the run with the data error naming the table and
// the line.
PositionSigmas ReadPositionSigmas(const PairFolder& folder, const PairMeasures& measures);
