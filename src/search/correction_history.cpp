/*
 * Keeps the magnitudes of recent corrections per unknown and reduces them to a median.
 */
#include "search/correction_history.hpp"

#include <cmath>

#include "numeric/sorts.hpp"

void CorrectionHistory::Record(const SolutionVector& c, long k) {
  if (++fill_ > kLength) {
    fill_ = 1;
    wrapped_ = true;
  }
  for (long m = 1; m <= k; ++m) blocks_[m][fill_] = std::fabs(c[m]);
}

Extended CorrectionHistory::Scale(long m) {
  const long count = Count();
  SortSmallReals(blocks_[m], count);
  long position = count / 2;
  // A single entry gives 1 / 2 = 0, below the first index.
  if (position < 1) position = 1;
  if (position > kLength) position = kLength;
  return blocks_[m][position];
}
