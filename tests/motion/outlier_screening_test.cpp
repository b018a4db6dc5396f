#include "motion/outlier_screening.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "numeric/constants.hpp"
#include "platform/console.hpp"
#include "support/extended_expect.hpp"
#include "support/recording_console.hpp"
#include "support/synthetic_pair.hpp"

namespace {

TEST(ScatterQuantilePositions, SmallAndLargeSets) {
  struct Case {
    long n, lo, hi;
  };
  // trunc(n 0.15866) raised to 1 and trunc(n 0.84134).
  const Case cases[] = {{1, 1, 1}, {4, 1, 3}, {7, 1, 5}, {20, 3, 16}, {100, 15, 84}, {499, 79, 419}};
  for (const Case& c : cases) {
    const ScatterPositions p = ScatterQuantilePositions(c.n);
    EXPECT_EQ(p.lo, c.lo) << c.n;
    EXPECT_EQ(p.hi, c.hi) << c.n;
  }
}

TEST(RobustScatter, HalfTheDistanceOfTheQuantilePoints) {
  // Residuals 1 ... 100 in a scrambled order: sorted, positions 15 and 84
  // hold 15 and 84, so the scatter is (84 - 15) / 2.
  ObsArray<Extended> residuals;
  for (long j = 1; j <= 100; ++j) residuals[j] = static_cast<Extended>((j * 37) % 100 + 1);
  EXPECT_EQ(RobustScatter(residuals, 100), 34.5L);
  EXPECT_EQ(residuals[1], 1);
  EXPECT_EQ(residuals[100], 100);
}

// Twenty measures of a known orbit, made exactly.
class WorstObservationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set = std::make_unique<ObservationSet>();
    work = std::make_unique<WorkAreas>();
    FillObservationSet(*set, SyntheticMeasures(kOrbit, EvenEpochs(1990, 2010, 20)));
  }
  WorstCandidate Find() {
    // The orbit's e, T and P in the system's terms: T relative to the origin.
    return FindWorstObservation(*set, *work, worst, kOrbit.e, kOrbit.T - set->epochOrigin,
                                kOrbit.P);
  }
  static constexpr TextbookOrbit kOrbit{15, 1995.5L, 0.4L, 0.8L, 55, 120, 70};
  std::unique_ptr<ObservationSet> set;
  std::unique_ptr<WorkAreas> work;
  WorstObservation worst;
};

TEST_F(WorstObservationTest, FindsAPlantedOutlier) {
  set->obsRho[7] += 0.2L;
  const WorstCandidate w = Find();
  EXPECT_EQ(w.worstIndex, 7);
  EXPECT_GT(w.maxNormResidual, 100);
  EXPECT_GT(worst.worstRhoResidual, 0.15L);
  EXPECT_LT(worst.worstRhoResidual, 0.25L);
}

TEST_F(WorstObservationTest, ExcludedObservationsNeitherCountNorReturn) {
  set->obsRho[7] += 0.2L;
  set->obsExcluded[7] = 3;
  const WorstCandidate w = Find();
  EXPECT_NE(w.worstIndex, 7);
  // Without the outlier the fit is exact: nothing stands out.
  EXPECT_LT(w.maxNormResidual, 100);
}

TEST_F(WorstObservationTest, EqualResidualsGoToTheSmallerIndex) {
  // Observation 12 made a copy of observation 5, both moved alike.
  set->obsEpoch[12] = set->obsEpoch[5];
  set->obsTheta[12] = set->obsTheta[5];
  set->obsRho[12] = set->obsRho[5] + 0.3L;
  set->obsRho[5] = set->obsRho[12];
  set->obsRhoSinTheta[12] = set->obsRhoSinTheta[5];
  set->obsRhoCosTheta[12] = set->obsRhoCosTheta[5];
  EXPECT_EQ(Find().worstIndex, 5);
}

TEST_F(WorstObservationTest, AngleResidualAcrossNorthIsNegative) {
  // Turn the whole sky so that observation 9 stands at 0.3 degrees (the fit
  // takes up the turn), then let its angle be observed as 359.9 without
  // moving its rectangular coordinates: |model - observed| = 359.6, which
  // reduces to -0.4.
  const Extended turn = set->obsTheta[9] - 0.3L;
  for (long j = 1; j <= set->obsCount; ++j) {
    Extended theta = set->obsTheta[j] - turn;
    if (theta < 0) theta += 360;
    if (theta >= 360) theta -= 360;
    set->obsTheta[j] = theta;
    set->obsRhoSinTheta[j] = set->obsRho[j] * std::sin(theta * kPi / 180);
    set->obsRhoCosTheta[j] = set->obsRho[j] * std::cos(theta * kPi / 180);
  }
  ASSERT_EXT_NEAR(0.3L, set->obsTheta[9], 1e-15L);
  set->obsTheta[9] = 359.9L;
  const WorstCandidate w = Find();
  ASSERT_EQ(w.worstIndex, 9);
  EXPECT_EXT_NEAR(-0.4L, worst.worstThetaResidual, 1e-5L);
}

TEST_F(WorstObservationTest, NoScatterMeansNoExclusion) {
  // Every observation the same: the fit is singular, all residuals are
  // equal and both scatters are 0.
  for (long j = 2; j <= set->obsCount; ++j) {
    set->obsEpoch[j] = set->obsEpoch[1];
    set->obsTheta[j] = set->obsTheta[1];
    set->obsRho[j] = set->obsRho[1];
    set->obsRhoSinTheta[j] = set->obsRhoSinTheta[1];
    set->obsRhoCosTheta[j] = set->obsRhoCosTheta[1];
  }
  const WorstCandidate w = Find();
  EXPECT_EQ(w.maxNormResidual, 0);
  EXPECT_EQ(w.worstIndex, -1);
  for (long j = 1; j <= set->obsCount; ++j) set->obsExcluded[j] = 3;
  EXPECT_EQ(Find().worstIndex, -1);
}

TEST(ExcludeObservation, ReportsTheExclusionOnOneLine) {
  auto set = std::make_unique<ObservationSet>();
  set->obsCount = 12;
  set->epochOrigin = 1980;
  set->obsEpoch[12] = 7.12345L;
  WorstObservation worst{0.12345L, 1.23456L};
  RecordingConsole console;
  ConsoleScope scope(console);
  ExcludeObservation(*set, worst, 12, 3);
  EXPECT_EQ(console.written, "N= 12 Ep= 1987.12345  d rho=   0.12345 d theta=   1.23456\n");
  EXPECT_EQ(console.written.size(), 57u + 1u);
  EXPECT_EQ(set->obsExcluded[12], 3);
}

}  // namespace
