/*
 * Checks the three sorts on 1-based arrays: ascending order, equal keys left in their original
 * order, companion arrays moved along with their keys, and entries beyond the given count left
 * alone. Short hand-made inputs show each rule, and arrays filled to capacity are compared with
 * the standard library's sorts or with a known result.
 */
#include "numeric/sorts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A fixed sequence of values with many repeats: 32-bit linear congruential
// steps from seed 1.
struct Sequence {
  std::uint32_t seed = 1;
  int Next(int range) {
    seed = seed * 134775813u + 1;
    // Takes the upper 16 bits, since the low bits of such a generator repeat after few steps. The
    // first seed is 134775814, whose upper half is 2056, so Next(300) gives 256. The range must be
    // positive.
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
  }
};

TEST(SortTrials, CompanionsFollowTheirKeys) {
  // Keys (3, 1, 2, 1) with companions (a, b, c, d) give keys (1, 1, 2, 3)
  // and companions (b, d, c, a): the two 1s keep their order.
  auto key = std::make_unique<OneBased<float, 2000>>();
  auto c1 = std::make_unique<OneBased<float, 2000>>();
  auto c2 = std::make_unique<OneBased<float, 2000>>();
  auto c3 = std::make_unique<OneBased<float, 2000>>();
  const float keys[] = {3, 1, 2, 1};
  for (long i = 1; i <= 4; ++i) {
    (*key)[i] = keys[i - 1];
    (*c1)[i] = 10.0f * i;           // a b c d = 10 20 30 40
    (*c2)[i] = 0.1f * i;
    (*c3)[i] = -1e30f * i;
  }
  (*key)[5] = -7;  // beyond n: untouched
  SortTrials(*key, *c1, *c2, *c3, 4);
  const float wantKeys[] = {1, 1, 2, 3};
  // The original position of each sorted row: the second 1 came from row 4, so its first companion
  // must be 40.
  const long wantRows[] = {2, 4, 3, 1};
  for (long i = 1; i <= 4; ++i) {
    const long from = wantRows[i - 1];
    EXPECT_EQ((*key)[i], wantKeys[i - 1]) << i;
    EXPECT_EQ((*c1)[i], 10.0f * from) << i;
    EXPECT_EQ((*c2)[i], 0.1f * from) << i;
    EXPECT_EQ((*c3)[i], -1e30f * from) << i;
  }
  // Had the sort reached past n, this -7 would have moved to the front as the smallest key.
  EXPECT_EQ((*key)[5], -7);
}

TEST(SortTrials, FullTableMatchesAStableSort) {
  auto key = std::make_unique<OneBased<float, 2000>>();
  auto c1 = std::make_unique<OneBased<float, 2000>>();
  auto c2 = std::make_unique<OneBased<float, 2000>>();
  auto c3 = std::make_unique<OneBased<float, 2000>>();
  Sequence sequence;
  std::vector<std::pair<float, long>> reference;
  for (long i = 1; i <= 2000; ++i) {
    (*key)[i] = static_cast<float>(sequence.Next(300)) * 0.25f;
    (*c1)[i] = static_cast<float>(i);
    (*c2)[i] = static_cast<float>(-i);
    (*c3)[i] = static_cast<float>(i) * 0.5f;
    // The original index goes with the key. The companions are i, -i and i / 2, all exact in a
    // float, so each one tells which row it came from. With 2000 keys and at most 300 different
    // values, repeats are certain.
    reference.push_back({(*key)[i], i});
  }
  std::stable_sort(reference.begin(), reference.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  SortTrials(*key, *c1, *c2, *c3, 2000);
  for (long i = 1; i <= 2000; ++i) {
    // ASSERT stops at the first wrong row, as one misplaced row would usually make many later ones
    // fail too.
    ASSERT_EQ((*key)[i], reference[i - 1].first) << i;
    ASSERT_EQ((*c1)[i], static_cast<float>(reference[i - 1].second)) << i;
    ASSERT_EQ((*c2)[i], -static_cast<float>(reference[i - 1].second)) << i;
    ASSERT_EQ((*c3)[i], static_cast<float>(reference[i - 1].second) * 0.5f) << i;
  }
}

TEST(SortReals, ShortCountsChangeNothingAndEqualValuesKeepTheirOrder) {
  OneBased<Extended, 499> a;
  a[1] = 5;
  a[2] = 4;
  a[3] = 3;
  SortReals(a, 0);
  SortReals(a, 1);
  EXPECT_EQ(a[1], 5);
  EXPECT_EQ(a[2], 4);
  SortReals(a, 2);  // a[3] lies beyond n
  EXPECT_EQ(a[1], 4);
  EXPECT_EQ(a[2], 5);
  EXPECT_EQ(a[3], 3);
  // +0 and -0 compare equal: their order shows the stability.
  a[1] = 1;
  a[2] = 0.0L;
  a[3] = -0.0L;
  a[4] = -1;
  SortReals(a, 4);
  EXPECT_EQ(a[1], -1);
  // The two zeros pass any == check in either order, so only the sign bit shows whether they were
  // swapped.
  EXPECT_FALSE(std::signbit(a[2]));
  EXPECT_TRUE(std::signbit(a[3]));
  EXPECT_EQ(a[4], 1);
}

TEST(SortReals, FullArrayMatchesAStableSort) {
  OneBased<Extended, 499> a;
  Sequence sequence;
  std::vector<Extended> reference;
  for (long i = 1; i <= 499; ++i) {
    a[i] = (sequence.Next(1000) - 500) / 7.0L;
    reference.push_back(a[i]);
  }
  // A plain sort is enough as the reference here: equal values come from the same quotient and
  // cannot be told apart.
  std::sort(reference.begin(), reference.end());
  SortReals(a, 499);
  for (long i = 1; i <= 499; ++i) ASSERT_EQ(a[i], reference[i - 1]) << i;
}

TEST(SortSmallReals, SortsTheCallersArrayForAMedian) {
  // The orbit search reads the entry at position count / 2 after the sort.
  OneBased<Extended, 50> a;
  const Extended values[] = {0.3L, 1e-7L, 2.5L, 0.3L, 4e-3L, 9};
  for (long i = 1; i <= 6; ++i) a[i] = values[i - 1];
  // Smaller than all six values, so it would come first if the sort went beyond n.
  a[7] = -1;  // beyond n
  SortSmallReals(a, 6);
  const Extended want[] = {1e-7L, 4e-3L, 0.3L, 0.3L, 2.5L, 9};
  for (long i = 1; i <= 6; ++i) EXPECT_EQ(a[i], want[i - 1]) << i;
  // For an even count this is the lower of the two middle positions, 3 of 6.
  EXPECT_EQ(a[6 / 2], 0.3L);
  EXPECT_EQ(a[7], -1);
  // Full capacity.
  for (long i = 1; i <= 50; ++i) a[i] = 51 - i;
  // The input is in descending order, so every entry has to move: the 50 at position 1 goes to
  // position 50.
  SortSmallReals(a, 50);
  for (long i = 1; i <= 50; ++i) EXPECT_EQ(a[i], i);
}

}  // namespace
