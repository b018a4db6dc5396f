/*
 * Checks the text of the progress bar and its silence when standard error is not a terminal.
 */
#include "platform/progress_line.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ProgressLine, TextOfTheBar) {
  EXPECT_EQ(ProgressLine::Text("Monte Carlo", 0, 1000),
            "Monte Carlo [..............................]   0% 0/1000");
  // The bar has 30 cells and partial ones are cut off: 250 of 1000 is 7.5 cells, drawn as 7.
  EXPECT_EQ(ProgressLine::Text("Monte Carlo", 250, 1000),
            "Monte Carlo [#######.......................]  25% 250/1000");
  EXPECT_EQ(ProgressLine::Text("x", 7, 7), "x [##############################] 100% 7/7");
  EXPECT_EQ(ProgressLine::Text("x", 9, 7), "x [##############################] 100% 7/7");
}

// Standard error captured to a file: nothing is drawn, nothing erased.
TEST(ProgressLine, NothingWithoutATerminal) {
  testing::internal::CaptureStderr();
  {
    // The inner block destroys the line before the capture is read.
    ProgressLine line("Monte Carlo");
    EXPECT_FALSE(line.active());
    line.Show(5, 10);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
