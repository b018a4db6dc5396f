#include "errors/orbit_grade.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "support/extended_expect.hpp"

namespace {

// A set of measures at calendar epochs, all in use, epoch origin 2000.
std::unique_ptr<ObservationSet> SetAt(const std::vector<Extended>& epochs) {
  auto set = std::make_unique<ObservationSet>();
  set->epochOrigin = 2000;
  for (Extended t : epochs) {
    ++set->obsCount;
    set->obsEpoch[set->obsCount] = t - 2000;
    set->obsWeight[set->obsCount] = 1;
    set->obsExcluded[set->obsCount] = 0;
  }
  return set;
}

TEST(OrbitGrade, FiguresOfTheCoverage) {
  // P = 10, T = 2000: the phases are the epochs' tenths of a turn.
  auto set = SetAt({2001, 2003.5L, 2004, 2012, 2009});
  set->obsExcluded[5] = 3;  // 2009 left out: its phase would close the gap
  const ElementVector values = {10, 2000, 0.3L, 0.5L, 50, 20, 40};
  const ElementVector sigma = {0.1L, 0.1L, 0.01L, 0.005L, 1, 1, 1};
  const OrbitGrade g = GradeOrbit(*set, values, sigma);
  EXPECT_EXT_NEAR(1.1L, g.spanPeriods, 1e-15L);
  // Phases 36, 126, 144, 72 degrees: the gap from 144 round to 36 is 252.
  EXPECT_EXT_NEAR(252, g.largestPhaseGap, 1e-12L);
  EXPECT_EXT_NEAR(0.01L, g.relativeErrorP, 1e-15L);
  EXPECT_EXT_NEAR(0.01L, g.relativeErrorA, 1e-15L);
  EXPECT_EQ(g.errorE, 0.01L);
  EXPECT_EQ(g.grade, 'B');  // spans a period, but a gap of 252 degrees
  EXPECT_FALSE(PeriodNotConstrained(g));
}

// The rule at and around each of its thresholds.
TEST(OrbitGrade, TheRuleAtItsThresholds) {
  std::vector<Extended> epochs;
  for (int k = 0; k <= 10; ++k) epochs.push_back(2000 + k);  // P = 10: one period, gaps 36
  const auto whole = SetAt(epochs);
  const auto half = SetAt({2000, 2001, 2002, 2003, 2004, 2005});
  const auto short_ = SetAt({2000, 2001, 2002, 2003, 2004.9L});
  const ElementVector values = {10, 2000, 0.3L, 0.5L, 50, 20, 40};
  struct Case {
    const char* what;
    const ObservationSet* set;
    Extended sigmaP, sigmaA, sigmaE;
    char grade;
  };
  const Case kCases[] = {
      {"A at every threshold", whole.get(), 0.2L, 0.025L, 0.05L, 'A'},
      {"sigma(P)/P above 0.02", whole.get(), 0.2001L, 0.025L, 0.05L, 'B'},
      {"sigma(a)/a above 0.05", whole.get(), 0.2L, 0.0251L, 0.05L, 'B'},
      {"sigma(e) above 0.05", whole.get(), 0.2L, 0.025L, 0.0501L, 'B'},
      {"half a period, B at its thresholds", half.get(), 2, 1, 0.2L, 'B'},
      {"sigma(P)/P above 0.2", half.get(), 2.001L, 1, 0.2L, 'C'},
      {"sigma(e) above 0.2", half.get(), 2, 1, 0.2001L, 'C'},
      {"less than half a period", short_.get(), 0.01L, 0.001L, 0.001L, 'C'},
      {"P not determined", whole.get(), INFINITY, 0.001L, 0.001L, 'C'},
  };
  for (const Case& c : kCases) {
    const ElementVector sigma = {c.sigmaP, 0.1L, c.sigmaE, c.sigmaA, 1, 1, 1};
    const OrbitGrade g = GradeOrbit(*c.set, values, sigma);
    EXPECT_EQ(g.grade, c.grade) << c.what;
    EXPECT_EQ(PeriodNotConstrained(g), c.grade == 'C' && c.sigmaE <= 0.2L) << c.what;
  }
  EXPECT_EXT_NEAR(36, GradeOrbit(*whole, values, {}).largestPhaseGap, 1e-12L);
}

TEST(OrbitGrade, OneMeasureLeavesTheWholeTurnOpen) {
  const auto one = SetAt({2003});
  const OrbitGrade g = GradeOrbit(*one, {10, 2000, 0.3L, 0.5L, 50, 20, 40}, {});
  EXPECT_EQ(g.largestPhaseGap, 360);
  EXPECT_EQ(g.spanPeriods, 0);
  EXPECT_EQ(g.grade, 'C');
}

}  // namespace
