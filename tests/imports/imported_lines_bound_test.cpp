// An import stops where a run would stop, with its words, and keeps no
// more of a file than a run could use.
#include <gtest/gtest.h>

#include <string>

#include "imports/measure_table.hpp"
#include "imports/wds_measures_file.hpp"
#include "support/files.hpp"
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
    EXPECT_EQ(ParseMeasureTable(name, TableOf(24950, 0, csv), MeasureTableOptions{}).used.size(), 24950u);
    // 30000 lines of which every third is skipped: 20000 measures, all used.
    EXPECT_EQ(ParseMeasureTable(name, TableOf(30000, 3, csv), MeasureTableOptions{}).used.size(), 20000u);

    const StopResult beyond =
        StopOf([&] { ParseMeasureTable(name, TableOf(200000, 0, csv), MeasureTableOptions{}); });
    EXPECT_EQ(beyond.status, 201) << csv;
    EXPECT_EQ(beyond.message,
              "Runtime error 201: range check error: " + name +
                  " holds more than 24950 observations (observation 24951 starts on line "
                  "24952); at most 24950 can be thinned to 499");

    // Lines of no measure are not kept without end either.
    const StopResult skipped =
        StopOf([&] { ParseMeasureTable(name, TableOf(200000, 1, csv), MeasureTableOptions{}); });
    EXPECT_EQ(skipped.status, 65) << csv;
    EXPECT_EQ(skipped.message, "Runtime error 65: data error: " + name +
                                   ", line 99802: more than 99800 measure lines, where a "
                                   "pair's input.txt takes at most 24950")
        << csv;
  }
}

// The data service's excerpt with its one measure line of 1875.33 in place
// of its 26 measure lines (12 ... 37), `count` times.
std::string ExcerptOfManyMeasures(long count) {
  const std::string excerpt =
      ReadFileBytes(SourceDir() + "/tests/data/wds/wds18540+3723-excerpt.txt");
  std::size_t start = 0;
  for (int line = 1; line < 12; ++line) start = excerpt.find('\n', start) + 1;
  std::size_t end = start;
  for (int line = 12; line <= 37; ++line) end = excerpt.find('\n', end) + 1;
  const std::size_t second = excerpt.find('\n', start) + 1;
  const std::string measure = excerpt.substr(second, excerpt.find('\n', second) + 1 - second);
  std::string text = excerpt.substr(0, start);
  for (long k = 0; k < count; ++k) text += measure;
  return text + excerpt.substr(end);
}

TEST(ImportedLinesBound, AtMostTheMeasuresARunReadsOfTheDataService) {
  const auto import = [](long count) {
    return ImportWdsMeasures(ParseWdsMeasuresFile("w.txt", ExcerptOfManyMeasures(count)), {});
  };
  EXPECT_EQ(import(24950).measures.used.size(), 24950u);
  const StopResult beyond = StopOf([&] { import(30000); });
  EXPECT_EQ(beyond.status, 201);
  EXPECT_EQ(beyond.message,
            "Runtime error 201: range check error: w.txt holds more than 24950 observations "
            "(observation 24951 starts on line 24962); at most 24950 can be thinned to 499");
}

}  // namespace
