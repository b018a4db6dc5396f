/*
 * Checks the plain-text layout of a table, with widths counted in characters rather than bytes,
 * and the refusal of an overlong row.
 */
#include "text/text_table.hpp"

#include <gtest/gtest.h>

#include "platform/run_error.hpp"

namespace {

TEST(TextTable, AlignsColumnsByCharacters) {
  TextTable table({{"element", ColumnAlign::kLeft}, {"value"}, {"\xCF\x83", ColumnAlign::kRight}});
  table.AddRow({"P", "11.968", "0.020"});
  table.AddRow({"\xCF\x89", "68.9", "1.5"});  // omega, two bytes, one character
  // A row may be short; it ends after its last cell, without trailing blanks.
  table.AddRow({"e"});
  EXPECT_EQ(table.Render(),
            "element   value      \xCF\x83\n"
            "P        11.968  0.020\n"
            "\xCF\x89          68.9    1.5\n"
            "e\n");
}

TEST(TextTable, ARowWiderThanTheTableStops) {
  TextTable table({{"a"}});
  EXPECT_THROW(table.AddRow({"1", "2"}), RunStop);
}

}  // namespace
