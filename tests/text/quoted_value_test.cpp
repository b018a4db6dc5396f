#include "text/quoted_value.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(QuotedValue, TwoDigitsOfTheErrorAndTheValueToItsPlace) {
  const struct {
    Extended value;
    Extended error;
    const char* wantValue;
    const char* wantError;
  } kCases[] = {
      {11.967614209879263L, 0.0198375L, "11.968", "0.020"},
      {2005.040989826515L, 0.0278693L, "2005.041", "0.028"},
      {0.188975648717L, 0.000932606L, "0.18898", "0.00093"},
      {68.889186092459L, 0.830349L, "68.89", "0.83"},
      {0.5L, 0.0995L, "0.50", "0.10"},  // rounds up to a power of ten: one place fewer
      {0.5L, 0.01L, "0.500", "0.010"},  // an exact power of ten
      {1.25L, 0.125L, "1.25", "0.13"},  // half up
      {2005.04L, 123, "2010", "120"},   // tens
      {-3.14159L, 15.5L, "-3", "16"},
      {1234.5L, 1234, "1200", "1200"},  // hundreds
      {-4, 300, "0", "300"},            // rounds to no sign
      {8.500000474L, 7.8608e-08L, "8.500000474", "0.000000079"},
  };
  for (const auto& c : kCases) {
    const QuotedValue q = QuoteWithError(c.value, c.error);
    EXPECT_EQ(q.value, c.wantValue) << static_cast<double>(c.value);
    EXPECT_EQ(q.error, c.wantError) << static_cast<double>(c.error);
  }
}

// A table's fixed digits: a large error never rounds the value coarser,
// a small one shows more; the error keeps its two digits.
TEST(QuotedValue, NeverCoarserThanTheLeastDecimalsOfItsTable) {
  const struct {
    Extended value;
    Extended error;
    int least;
    const char* wantValue;
    const char* wantError;
    int decimals;
  } kCases[] = {
      {60.3456L, 2376.4L, 2, "60.35", "2400", 2},  // omega of BU 137
      {1075.634L, 23884, 3, "1075.634", "24000", 3},
      {0.31688L, 3.0L, 4, "0.3169", "3.0", 4},
      {68.889186092459L, 0.830349L, 2, "68.89", "0.83", 2},  // the error's place
      {68.889186092459L, 0.0830349L, 2, "68.889", "0.083", 3},  // finer than the least
      {-3.14159L, 15.5L, 2, "-3.14", "16", 2},
  };
  for (const auto& c : kCases) {
    const QuotedValue q = QuoteWithError(c.value, c.error, c.least);
    EXPECT_EQ(q.value, c.wantValue) << static_cast<double>(c.value);
    EXPECT_EQ(q.error, c.wantError) << static_cast<double>(c.error);
    EXPECT_EQ(q.decimals, c.decimals);
  }
  // Not determined: the value to kUndeterminedDecimals, or more if fixed.
  EXPECT_EQ(QuoteWithError(1.5L, INFINITY, 8).value, "1.50000000");
}

TEST(QuotedValue, ErrorsNotDeterminedOrZero) {
  const QuotedValue none = QuoteWithError(68.889186092459L, INFINITY);
  EXPECT_EQ(none.value, "68.889186");
  EXPECT_EQ(none.error, "not determined");
  const QuotedValue exact = QuoteWithError(0.25L, 0);
  EXPECT_EQ(exact.value, "0.250000000000000");
  EXPECT_EQ(exact.error, "0");
}

}  // namespace
