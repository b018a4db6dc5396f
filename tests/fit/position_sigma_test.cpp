// The absolute sigma of the measures from the weight tables: by the code
// after rho (that of the last line too, which a run's rewrite of input.txt
// cuts), a reference line, a class of ref10.res, class 1 for the rest; and
// without tables, relative weights.
#include "fit/position_sigma.hpp"

#include <gtest/gtest.h>

#include "support/files.hpp"
#include "support/run_stop.hpp"

namespace {

void WriteMeasures(const TempDir& dir) {
  WriteFileBytes(dir.File("input.txt"),
                 "2000.1 10 0.5 SPECK\n2001.2 20 0.5 vis\n2002.3 30 0.5\n2003.4 40 0.5 HIP\n"
                 "2004.5 50 0.5 speck trailing words\n");
}

TEST(PositionSigma, CodesReferenceLinesClassesAndTheDefault) {
  const TempDir dir;
  WriteMeasures(dir);
  WriteFileBytes(dir.File("vesa3.res"),
                 "allmal  1  0  0.0  0.05\nallmal  2  0  0.0  0.2\nSPECK    0 0.0 0.002\n"
                 "HIP      0 0.0 0.01\n");
  // VIS rated by class 2; HIP's reference line replaced by class 1.
  WriteFileBytes(dir.File("ref10.res"), "VIS      2\nHIP      1\n");
  const PairFolder folder{dir.path()};
  const PositionSigmas s = ReadPositionSigmas(folder, ReadPairMeasures(folder));
  ASSERT_EQ(s.sigma.size(), 5u);
  const double expected[] = {0.002, 0.2, 0.05, 0.05, 0.002};
  for (std::size_t k = 0; k < 5; ++k)
    EXPECT_DOUBLE_EQ(static_cast<double>(s.sigma[k]), expected[k]) << k;
  EXPECT_EQ(s.source, "absolute sigma of " + dir.path() + "/vesa3.res and " + dir.path() +
                          "/ref10.res");
}

TEST(PositionSigma, WithoutTablesTheWeightsAreRelative) {
  const TempDir dir;
  WriteMeasures(dir);
  const PairFolder folder{dir.path()};
  const PositionSigmas s = ReadPositionSigmas(folder, ReadPairMeasures(folder));
  EXPECT_TRUE(s.sigma.empty());
  EXPECT_EQ(s.source.rfind("relative weights (no ", 0), 0u) << s.source;
}

TEST(PositionSigma, TablesItCannotUseStop) {
  const struct {
    const char* classes;
    const char* references;  // nullptr: no ref10.res
    const char* problem;
  } cases[] = {
      {"allmal  1  0  0.0  0.05\n", nullptr, "ref10.res is missing beside"},
      {"allmal  11  0  0.0  0.05\n", "", "vesa3.res, line 1: a class is 1 ... 10"},
      {"allmal  1  0  0.0  -0.05\n", "", "vesa3.res, line 1: a sigma is above 0"},
      {"SPECK    0 0.0 0.002\n", "", "defines no class that rates the code VIS"},
      {"SPECK    0 0.0\n", "", "vesa3.res, line 1: expected 3 numbers after the code"},
  };
  for (const auto& c : cases) {
    const TempDir dir;
    WriteMeasures(dir);
    // The measures as read before the tables are there: a run would stop
    // on most of these tables itself.
    const PairFolder folder{dir.path()};
    const PairMeasures measures = ReadPairMeasures(folder);
    WriteFileBytes(dir.File("vesa3.res"), c.classes);
    if (c.references) WriteFileBytes(dir.File("ref10.res"), c.references);
    const StopResult stop = StopOf([&] { ReadPositionSigmas(folder, measures); });
    EXPECT_NE(stop.status, 0) << c.classes;
    EXPECT_NE(stop.message.find(c.problem), std::string::npos) << stop.message;
  }
}

}  // namespace
