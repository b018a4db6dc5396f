/*
 * Checks that the scale of each element is taken from the magnitudes of its recorded corrections,
 * sorted, at position trunc(count/2) but at least 1, and that no more than fifty corrections are
 * kept.
 */
#include "search/correction_history.hpp"

#include <gtest/gtest.h>

namespace {

SolutionVector Corrections(Extended e, Extended t, Extended p) {
  SolutionVector c;
  c[1] = e;
  c[2] = t;
  c[3] = p;
  return c;
}

TEST(CorrectionHistory, TwoEntriesGiveTheSmaller) {
  CorrectionHistory h;
  h.Record(Corrections(-0.5L, 2, 7), 3);
  EXPECT_EQ(h.Count(), 1);
  EXPECT_EQ(h.Scale(1), 0.5L);  // trunc(1/2) = 0, raised to position 1
  h.Record(Corrections(0.1L, -3, 1), 3);
  EXPECT_EQ(h.Count(), 2);
  // Position trunc(2/2) = 1 of the sorted magnitudes 0.1 and 0.5.
  EXPECT_EQ(h.Scale(1), 0.1L);
  EXPECT_EQ(h.Scale(2), 2);
  EXPECT_EQ(h.Scale(3), 1);
}

TEST(CorrectionHistory, TheRingWrapsAfterFifty) {
  CorrectionHistory h;
  for (int i = 1; i <= 50; ++i) h.Record(Corrections(i, 0, 0), 3);
  EXPECT_EQ(h.Count(), 50);
  EXPECT_EQ(h.Scale(1), 25);  // sorted 1 ... 50, position 25
  // The 51st correction overwrites place 1 (after the sort: the value 1).
  h.Record(Corrections(1000, 0, 0), 3);
  EXPECT_EQ(h.Count(), 50);
  // Position 25 now holds 2 + 24 = 26.
  EXPECT_EQ(h.Scale(1), 26);  // 2 ... 50 and 1000
}

}  // namespace
