/*
 * Checks how numbers become text: an angle that rounds to 360 wraps to 0, epochs gain decimals on
 * demand, and a double survives the way through its text. The expected strings are literal, so a
 * change of rounding, padding or decimals fails here.
 */
#include "text/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(NumberText, APositionAngleThatRoundsToAFullTurnIsShownAsZero) {
  const struct {
    Extended theta;
    int width;
    int decimals;
    const char* text;
  } kCases[] = {
      {359.96L, 0, 1, "0.0"},       {359.94L, 0, 1, "359.9"}, {359.9951L, 7, 2, "   0.00"},
      {359.9949L, 7, 2, " 359.99"}, {0.04L, 6, 1, "   0.0"},  {180, 0, 0, "180"},
      {359.5L, 0, 0, "0"},          {359.4L, 5, 0, "  359"},  {36.25L, 0, 1, "36.3"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(FormatPositionAngle(c.theta, c.width, c.decimals), c.text) << c.theta;
  // The nearest double of an angle just below 360 is 360 itself.
  EXPECT_EQ(PositionAngleAsDouble(360 - 1e-18L), 0);
  EXPECT_EQ(PositionAngleAsDouble(359.5L), 359.5);
}

// The second argument is the fewest decimals shown. More appear when the value needs them, up to
// four here: 2027.123456 gives 2027.1235, and 1999.99999 rounds to 2000.
TEST(NumberText, EpochsWithTheDecimalsTheyNeed) {
  EXPECT_EQ(FormatEpoch(2005, 0), "2005");
  EXPECT_EQ(FormatEpoch(2005, 1), "2005.0");
  EXPECT_EQ(FormatEpoch(2027.25L, 1), "2027.25");
  EXPECT_EQ(FormatEpoch(2027.5L, 0), "2027.5");
  EXPECT_EQ(FormatEpoch(2027.123456L, 0), "2027.1235");
  EXPECT_EQ(FormatEpoch(1999.99999L, 0), "2000");
}

TEST(NumberText, TheShortestTextOfADouble) {
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(2027), "2027");
  EXPECT_EQ(ShortestText(AsDouble(11.967614209879263L)), "11.967614209879263");
  EXPECT_EQ(std::stod(ShortestText(AsDouble(1.0L / 3))), 1.0 / 3);
}

}  // namespace
