// An import stops where a run would stop, with its words, and keeps no
// more of a file than a run could use.
#include <gtest/gtest.h>

#include <string>

#include "imports/measure_table.hpp"
#include "support/run_stop.hpp"

namespace {

// `rows` lines of a table; every `skippedEvery`-th without theta (0: none).
std::string TableOf(long rows, long skippedEvery, bool csv) {
  const char separator = csv ? ',' : ' ';
  std::string text = std::string("epoch") + separator + "theta" + separator + "rho\n";
  for (long k = 0; k < rows; ++k) {
    const bool skipped = skippedEvery > 0 && k % skippedEvery == 0;
    text += std::to_string(1900 + k / 1000.0) + separator + (skipped ? "." : "10") + separator +
            "0.5\n";
  }
  return text;
}

TEST(ImportedLinesBound, AtMostTheMeasuresARunReads) {
  for (const bool csv : {false, true}) {
    const std::string name = csv ? "t.csv" : "t.txt";
    EXPECT_EQ(ParseMeasureTable(name, TableOf(24950, 0, csv), {}, false).used.size(), 24950u);
    // 30000 lines of which every third is skipped: 20000 measures, all used.
    EXPECT_EQ(ParseMeasureTable(name, TableOf(30000, 3, csv), {}, false).used.size(), 20000u);

    const StopResult beyond =
        StopOf([&] { ParseMeasureTable(name, TableOf(200000, 0, csv), {}, false); });
    EXPECT_EQ(beyond.status, 201) << csv;
    EXPECT_EQ(beyond.message,
              "Runtime error 201: range check error: " + name +
                  " holds more than 24950 observations (observation 24951 starts on line "
                  "24952); at most 24950 can be thinned to 499");

    // Lines of no measure are not kept without end either.
    const StopResult skipped =
        StopOf([&] { ParseMeasureTable(name, TableOf(200000, 1, csv), {}, false); });
    EXPECT_EQ(skipped.status, 65) << csv;
    EXPECT_EQ(skipped.message, "Runtime error 65: data error: " + name +
                                   ", line 99802: more than 99800 measure lines, where a "
                                   "pair's input.txt takes at most 24950")
        << csv;
  }
}

}  // namespace
