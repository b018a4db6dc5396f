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

TEST(QuotedValue, ErrorsNotDeterminedOrZero) {
  const QuotedValue none = QuoteWithError(68.889186092459L, INFINITY);
  EXPECT_EQ(none.value, "68.889186");
  EXPECT_EQ(none.error, "not determined");
  const QuotedValue exact = QuoteWithError(0.25L, 0);
  EXPECT_EQ(exact.value, "0.250000000000000");
  EXPECT_EQ(exact.error, "0");
}

}  // namespace
