#include "search/trial_rms.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "numeric/constants.hpp"
#include "support/extended_expect.hpp"
#include "support/heap_counter.hpp"
#include "support/synthetic_pair.hpp"

namespace {

class TrialRmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set = std::make_unique<ObservationSet>();
    work = std::make_unique<WorkAreas>();
    FillObservationSet(*set, SyntheticMeasures(kOrbit, EvenEpochs(1990, 2010, 20)));
    T = kOrbit.T - set->epochOrigin;
  }
  Extended Rms(Extended e, Extended t, Extended p) {
    return OrbitTrialRms(*set, *scratch, e, t, p);
  }
  static constexpr TextbookOrbit kOrbit{15, 1995.5L, 0.4L, 0.8L, 55, 120, 70};
  std::unique_ptr<ObservationSet> set;
  std::unique_ptr<WorkAreas> work;
  std::unique_ptr<TrialOrbit> scratch = std::make_unique<TrialOrbit>();
  Extended T = 0;
};

TEST_F(TrialRmsTest, AdmittedRegion) {
  struct Case {
    Extended e, P;
    bool rejected;
  };
  const Case cases[] = {
      {0.995L, 15, true},  // below 1, but above 0.99
      {0.99L, 15, false},  {-1e-12L, 15, true}, {0, 15, false},
      {0.4L, 1, false},    {0.4L, 0.999L, true},
  };
  for (const Case& c : cases) {
    const Extended rms = Rms(c.e, T, c.P);
    EXPECT_EQ(rms == kRejectedFit, c.rejected)
        << "e " << static_cast<double>(c.e) << " P " << static_cast<double>(c.P);
  }
}

TEST_F(TrialRmsTest, TrueOrbitFitsToTheRoundingOfTheRows) {
  EXPECT_LT(Rms(kOrbit.e, T, kOrbit.P), 1e-7L);
  EXPECT_GT(Rms(kOrbit.e + 0.01L, T, kOrbit.P), 1e-4L);
}

TEST_F(TrialRmsTest, WeightsAndExclusions) {
  set->obsRho[4] += 0.05L;
  const Extended spoiled = Rms(kOrbit.e, T, kOrbit.P);
  EXPECT_GT(spoiled, 1e-3L);
  set->obsExcluded[4] = 3;
  EXPECT_LT(Rms(kOrbit.e, T, kOrbit.P), 1e-7L);
  for (long j = 1; j <= set->obsCount; ++j) set->obsExcluded[j] = 3;
  EXPECT_EQ(Rms(kOrbit.e, T, kOrbit.P), kRejectedFit);  // nothing in use
}

TEST_F(TrialRmsTest, AlongStepSubtractsTheScaledStepFromTheFreeElements) {
  SolutionVector step;
  step[1] = 0.01L;  // e
  step[2] = -2;     // T
  step[3] = 3;      // P
  FreeElements all;
  EXPECT_EQ(TrialRmsAlongStep(*set, *scratch, all, 0.5L, step, 0.41L, T, 15),
            Rms(0.41L - 0.5L * 0.01L, T + 1, 15 - 1.5L));
  FreeElements onlyP;
  onlyP.e = false;
  onlyP.T = false;
  step[1] = 3;  // the first free element is P now
  EXPECT_EQ(TrialRmsAlongStep(*set, *scratch, onlyP, 0.5L, step, 0.41L, T, 15),
            Rms(0.41L, T, 15 - 1.5L));
}

TEST_F(TrialRmsTest, ASolvedTrialHoldsItsFitAndGivesTheEphemerisPositions) {
  set->obsExcluded[3] = 3;
  TrialOrbit& r = *scratch;
  MakeSearchRecord(*set, kOrbit.e, T, kOrbit.P, r);
  EXPECT_EQ(r.e, kOrbit.e);
  EXPECT_EQ(r.T, T);
  EXPECT_EQ(r.P, kOrbit.P);
  // B = a (cos w sin N + sin w cos N cos i) of the generating orbit.
  const Extended d = kPi / 180;
  const Extended B = 0.8L * (std::cos(70 * d) * std::sin(120 * d) +
                             std::sin(70 * d) * std::cos(120 * d) * std::cos(55 * d));
  EXPECT_EXT_NEAR(B, r.fit.coefficients.sinCoefX, 1e-6L);
  // The positions are those of the ephemeris to the bit, with the very
  // coefficients of a fit made from (e, T, P) directly.
  const ThieleInnesFit direct =
      FitThieleInnes(*set, kOrbit.e, T, kOrbit.P);
  EXPECT_EQ(r.fit.coefficients.cosCoefY, direct.coefficients.cosCoefY);
  EXPECT_EQ(r.fit.fitError, direct.fitError);
  for (long j = 1; j <= set->obsCount; ++j) {
    if (j == 3) continue;
    const SkyPosition want =
        PositionFromThieleInnes(set->obsEpoch[j], kOrbit.e, T, kOrbit.P, r.fit.coefficients);
    EXPECT_EQ(r.PositionAt(j).rho, want.rho) << j;
    EXPECT_EQ(r.PositionAt(j).theta, want.theta) << j;
  }
  // Its fit measure is that of the trial evaluated afresh.
  const Extended rms = TrialRms(*set, r);
  EXPECT_EQ(rms, Rms(kOrbit.e + 0, T, kOrbit.P));
}

TEST_F(TrialRmsTest, ATrialEvaluationAllocatesNothing) {
  SolutionVector step;
  step[1] = 0.01L;
  step[2] = 0.2L;
  step[3] = -0.3L;
  Extended rms = 0;
  EXPECT_EQ(HeapAllocationsOf([&] { rms = Rms(kOrbit.e + 0.02L, T, kOrbit.P); }), 0u);
  EXPECT_GT(rms, 0);
  EXPECT_LT(rms, kRejectedFit);
  EXPECT_EQ(HeapAllocationsOf([&] {
              rms = TrialRmsAlongStep(*set, *scratch, FreeElements{}, 0.5L, step,
                                      kOrbit.e, T, kOrbit.P);
            }),
            0u);
  EXPECT_LT(rms, kRejectedFit);
  // The counter sees an allocation when there is one (kept from being
  // optimised away by a store the compiler must make).
  static long* volatile kept = nullptr;
  EXPECT_EQ(HeapAllocationsOf([] { kept = new long(7); }), 1u);
  delete kept;
}

}  // namespace
