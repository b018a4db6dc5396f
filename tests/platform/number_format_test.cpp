#include "platform/number_format.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FixedCase {
  Extended value;
  int width;
  int decimals;
  const char* want;
};

TEST(FormatFixed, Table) {
  const FixedCase cases[] = {
      {1.5L, 6, 2, "  1.50"},
      {-2.5L, 6, 1, "  -2.5"},
      {0.0L, 10, 5, "   0.00000"},
      {-0.0L, 4, 1, " 0.0"},
      {9.99999L, 8, 3, "  10.000"},          // the rounding carries into a new digit
      {123456.789L, 4, 2, "123456.79"},      // longer than its field: the field widens
      {0.004L, 5, 2, " 0.00"},
      {0.005L, 5, 2, " 0.01"},               // 0.005 is 0.00500000000000000000010...
      {-0.0001L, 7, 3, " -0.000"},           // a negative value keeps its sign
      {2.5L, 1, 0, "3"},                     // half up, no decimal point
      {1234.5678L, 22, 15, "  1234.567800000000000"},  // the 19th digit on is 0
      {1.0L / 3.0L, 15, 20, "0.33333333333333333300"},  // 20 decimals widen a field of 15
      {123456789012345678901.0L, 0, 2, "123456789012345679000.00"},
      {-1987.12345L, 10, 5, "-1987.12345"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.want)
        << "value " << static_cast<double>(c.value) << " " << c.width << ":" << c.decimals;
  }
}

TEST(FormatTrimmedFixed, Table) {
  // width: the most decimals; decimals: the fewest kept.
  const FixedCase cases[] = {
      {2005, 4, 0, "2005"},      {2005, 4, 1, "2005.0"},     {2027.25L, 4, 0, "2027.25"},
      {100, 7, 0, "100"},        {0.25L, 7, 0, "0.25"},      {-0.5L, 4, 0, "-0.5"},
      {1.99999L, 4, 0, "2"},     {2027.123456L, 4, 2, "2027.1235"},
      {NAN, 4, 0, "NaN"},
  };
  for (const FixedCase& c : cases)
    EXPECT_EQ(FormatTrimmedFixed(c.value, c.width, c.decimals), c.want) << c.want;
}

TEST(FormatFixed, HalfUpFromTheExactBinaryValue) {
  // 1 + 2^-18 is exactly 1.000003814697265625: its 19th significant digit is
  // a final 5, which rounds up (round-half-even would give ...62).
  EXPECT_EQ(FormatFixed(1.0L + std::ldexp(1.0L, -18), 0, 17), "1.00000381469726563");
  // 2.5 - 2^-62 is 2.49999999999999999978...: 18 digits give 2.50000000000000000,
  // which rounds half up again at the place shown.
  const Extended below = 2.5L - std::ldexp(1.0L, -62);
  EXPECT_EQ(FormatFixed(below, 1, 0), "3");
  EXPECT_EQ(FormatFixed(below, 0, 1), "2.5");
}

TEST(FormatFixed, ExtremeMagnitudes) {
  const Extended huge = std::ldexp(1.0L, 16000);
  const std::string s = FormatFixed(huge, 0, 1);
  EXPECT_EQ(s.size(), 4817u + 2u);
  // 2^16000 = 3.0194693372392275795...e4816 (exact integer arithmetic)
  EXPECT_EQ(s.substr(0, 18), "301946933723922758");
  EXPECT_EQ(FormatFixed(std::ldexp(1.0L, -16440), 8, 3), "   0.000");
}

TEST(FormatFixed, NonFiniteValuesAreNamed) {
  EXPECT_EQ(FormatFixed(NAN, 6, 2), "   NaN");
  EXPECT_EQ(FormatFixed(INFINITY, 6, 2), "  +Inf");
  EXPECT_EQ(FormatFixed(-INFINITY, 2, 2), "-Inf");
}

struct ExponentCase {
  Extended value;
  int width;
  const char* want;
};

TEST(FormatExponent, Table) {
  const ExponentCase cases[] = {
      {1e-5L, 15, " 1.000000E-0005"},
      {-1.5e-300L, 15, "-1.500000E-0300"},
      {2.5e123L, 12, " 2.500E+0123"},        // a three-digit exponent
      {-6.02214076e-123L, 13, "-6.0221E-0123"},
      {9.9999999L, 15, " 1.000000E+0001"},   // the rounding carries into the exponent
      {0.0L, 15, " 0.000000E+0000"},
      {1.25L, 5, " 1.3E+0000"},              // at least one decimal: the field widens
      {123.0L, 30, " 1.230000000000000000000E+0002"},  // beyond 18 digits: zeros
  };
  for (const ExponentCase& c : cases) {
    EXPECT_EQ(FormatExponent(c.value, c.width), c.want)
        << "value " << static_cast<double>(c.value) << " width " << c.width;
  }
}

TEST(FormatInteger, Table) {
  EXPECT_EQ(FormatInteger(42, 5), "   42");
  EXPECT_EQ(FormatInteger(-7), "-7");
  EXPECT_EQ(FormatInteger(123456, 3), "123456");
  EXPECT_EQ(FormatInteger(0, 2), " 0");
  EXPECT_EQ(FormatInteger(-2147483648LL, 12), " -2147483648");
}

TEST(AppendFormats, AppendToWhatIsThere) {
  std::string line = "RMS=";
  AppendFixed(line, 0.25L, 6, 3);
  line += " N=";
  AppendInteger(line, 12, 3);
  line += " lamda=";
  AppendExponent(line, 1e-5L, 15);
  EXPECT_EQ(line, "RMS= 0.250 N= 12 lamda= 1.000000E-0005");
}

}  // namespace
