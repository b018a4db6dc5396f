#pragma once

#include "numeric/design_rows.hpp"
#include "platform/extended.hpp"
#include "platform/indexed_array.hpp"

// |correction| of each unknown over the last 50 iterations of one search, as
// a ring: the scale of the random restarts. Eight blocks, one per possible
// unknown.
class CorrectionHistory {
 public:
  static constexpr long kLength = 50;
  static constexpr long kBlocks = 8;

  // Stores |c[m]| for m = 1 ... k at the next place of the ring; the place
  // after the 50th is the 1st again, and the ring is then full for good.
  void Record(const SolutionVector& c, long k);
  // Entries that hold a correction: the fill counter, or 50 once the ring has
  // wrapped.
  long Count() const { return wrapped_ ? kLength : fill_; }
  // A median of the recent |corrections| of unknown m: the first Count()
  // entries of its block are sorted ascending in place, and the entry at
  // trunc(Count() / 2), clamped to 1 ... 50, is returned. (With two entries
  // that is the smaller.)
  Extended Scale(long m);

 private:
  OneBased<OneBased<Extended, kLength>, kBlocks> blocks_;
  long fill_ = 0;
  bool wrapped_ = false;
};
