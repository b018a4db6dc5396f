// The weight tables acting on the reference codes written after rho in the
// observation file: read, normalised and rated as a run prepares them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "observations/normalised_text.hpp"
#include "observations/observation_preparation.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"

namespace {

// Runs of equal entries: {value, count}.
template <class T>
std::vector<T> RunsOf(std::initializer_list<std::pair<T, int>> runs) {
  std::vector<T> all;
  for (const auto& [value, count] : runs)
    all.insert(all.end(), static_cast<std::size_t>(count), value);
  return all;
}

// Observation lines 2000 + k, theta 10 k, rho 1, each with its code ("" for
// none).
std::string CodedInput(const std::vector<std::string>& codes) {
  std::string text;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    text += std::to_string(2000 + k) + " " + std::to_string(10 * k) + " 1";
    if (!codes[k].empty()) text += " " + codes[k];
    text += "\n";
  }
  return text;
}

// The weights the tables must leave: `rated` (1/sigma^2 by hand) capped at
// the tenth largest and scaled to a mean of 1.
std::vector<Extended> CappedAndScaled(std::vector<Extended> rated) {
  std::vector<Extended> sorted = rated;
  std::sort(sorted.begin(), sorted.end(), std::greater<Extended>());
  const Extended cap = sorted.at(9);
  Extended sum = 0;
  for (Extended& w : rated) {
    w = std::min(w, cap);
    sum += w;
  }
  for (Extended& w : rated) w = w * static_cast<Extended>(rated.size()) / sum;
  return rated;
}

struct WeightedCodesCase {
  const char* what;
  std::vector<std::string> codes;
  std::string classTable;      // vesa3.res; empty: none
  std::string referenceTable;  // ref10.res
  std::vector<Extended> rated;
};

// sigma (arcsec): class 1 0.05 (weight 400), class 2 0.1 (100); reference
// lines SPECKLE_ 0.005 (40000) and HIP_____ 0.001 (1e6), the latter written
// in lower case. A code shorter than 8 characters is filled with "_".
const std::string kClassTable =
    "allmal 1 0 0.0 0.05\nallmal 2 0 0.0 0.1\nSPECKLE_ 1 0.0 0.005\nhip_____ 1 0.0 0.001\n";

TEST(WeightedCodes, TheTablesRateTheCodesOfTheFile) {
  const WeightedCodesCase cases[] = {
      {"a reference line, a class assignment and the default class, ratios kept",
       RunsOf<std::string>({{"speckle", 10}, {"Micro", 4}, {"", 2}}), kClassTable, "MICRO___ 2\n",
       RunsOf<Extended>({{40000, 10}, {100, 4}, {400, 2}})},
      {"the cap: the tenth largest weight",
       RunsOf<std::string>({{"HIP", 1}, {"speckle", 10}, {"", 1}}), kClassTable, "",
       RunsOf<Extended>({{1e6L, 1}, {40000, 10}, {400, 1}})},
      {"a ref10.res line over a reference line", RunsOf<std::string>({{"speckle", 11}, {"hip", 1}}),
       kClassTable, "HIP_____ 2\n", RunsOf<Extended>({{40000, 11}, {100, 1}})},
      {"a code no table names takes class 1", RunsOf<std::string>({{"WDS", 11}, {"speckle", 1}}),
       kClassTable, "", RunsOf<Extended>({{400, 11}, {40000, 1}})},
      // A table's code field is compared as it stands: blanks there never
      // match the fill of a code.
      {"a table code filled with blanks", RunsOf<std::string>({{"speckle", 11}, {"", 1}}),
       "allmal 1 0 0.0 0.05\nSPECKLE  1 0.0 0.005\n", "", RunsOf<Extended>({{400, 12}})},
      {"no tables: every weight exactly 1", RunsOf<std::string>({{"speckle", 10}, {"hip", 2}}), "",
       "", RunsOf<Extended>({{1, 12}})},
  };
  for (const WeightedCodesCase& c : cases) {
    TempDir dir;
    if (!c.classTable.empty()) {
      WriteFileBytes(dir.File("vesa3.res"), c.classTable);
      WriteFileBytes(dir.File("ref10.res"), c.referenceTable);
    }
    auto set = std::make_unique<ObservationSet>();
    auto work = std::make_unique<ObsArray<Extended>>();
    const ObservationText text{"input.txt", NormaliseObservationText(CodedInput(c.codes))};
    const ObservationPreparation done =
        PrepareObservations(*set, *work, text, dir.File("vesa3.res"), dir.File("ref10.res"));
    ASSERT_TRUE(done.weighted) << c.what;
    ASSERT_EQ(set->obsCount, static_cast<long>(c.codes.size())) << c.what;
    const std::vector<Extended> want = CappedAndScaled(c.rated);
    for (long i = 1; i <= set->obsCount; ++i) {
      if (c.classTable.empty()) {
        EXPECT_EQ(set->obsWeight[i], 1) << c.what << " " << i;
      } else {
        EXPECT_EXT_REL_NEAR(want[static_cast<std::size_t>(i - 1)], set->obsWeight[i], 1e-17L)
            << c.what << " " << i;
      }
    }
  }
}

// The first case by hand: before scaling 10 x 40000, 4 x 100, 2 x 400 (sum
// 401200), scaled by 16/401200: the absolute sigma survive as ratios,
// (0.1 / 0.005)^2 = 400 and (0.05 / 0.005)^2 = 100.
TEST(WeightedCodes, ScaledWeightsKeepTheRatiosOfTheirSigmas) {
  TempDir dir;
  WriteFileBytes(dir.File("vesa3.res"), kClassTable);
  WriteFileBytes(dir.File("ref10.res"), "micro___ 2\n");
  auto set = std::make_unique<ObservationSet>();
  auto work = std::make_unique<ObsArray<Extended>>();
  const std::vector<std::string> codes =
      RunsOf<std::string>({{"speckle", 10}, {"Micro", 4}, {"", 2}});
  const ObservationText text{"input.txt", NormaliseObservationText(CodedInput(codes))};
  PrepareObservations(*set, *work, text, dir.File("vesa3.res"), dir.File("ref10.res"));
  EXPECT_EQ(set->obsRef[1], "SPECKLE_");
  EXPECT_EQ(set->obsRef[11], "MICRO___");
  EXPECT_EQ(set->obsRef[15], "--------");
  EXPECT_EXT_REL_NEAR(16 * 40000 / 401200.0L, set->obsWeight[1], 1e-17L);
  EXPECT_EXT_REL_NEAR(400, set->obsWeight[1] / set->obsWeight[11], 1e-17L);
  EXPECT_EXT_REL_NEAR(100, set->obsWeight[1] / set->obsWeight[16], 1e-17L);
}

}  // namespace
