// The control bytes inside the lines of an observation text, by line and
// column.
#include "check/control_bytes.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(ControlBytes, ByLineAndColumn) {
  using namespace std::string_literals;
  const std::vector<LineControlBytes> found =
      ControlBytesInLines("1 2 3\r\n1.3\0"s "503 4\t5\r\n\x01\x02\x03\x04\x05\x06\x07\r6 7 8\n\r"
                          "\x1B"s,
                          LONG_MAX);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].line, 2);
  EXPECT_EQ(found[0].count, 1);
  EXPECT_EQ(found[0].shown, "\\x00 at column 4");  // a tab is no control byte here
  EXPECT_EQ(found[1].line, 3);
  EXPECT_EQ(found[1].count, 7);
  EXPECT_EQ(found[1].shown,
            "\\x01 at column 1, \\x02 at column 2, \\x03 at column 3, \\x04 at column 4, "
            "\\x05 at column 5, ...");
  // A line feed after no carriage return (only ever the first byte of a
  // normalised text) is taken for a line end.
  EXPECT_EQ(found[2].line, 5);
  EXPECT_EQ(found[2].shown, "\\x1B at column 1");
}

TEST(ControlBytes, OnlyTheLinesLookedAt) {
  EXPECT_EQ(ControlBytesInLines("1\x01\r2\x02\r3\x03", 2).size(), 2u);
  EXPECT_TRUE(ControlBytesInLines("1 2 3\r\n4 5 6", LONG_MAX).empty());
  EXPECT_TRUE(ControlBytesInLines("", LONG_MAX).empty());
}

}  // namespace
