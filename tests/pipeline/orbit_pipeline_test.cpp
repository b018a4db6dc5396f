#include "pipeline/orbit_pipeline.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "numeric/constants.hpp"
#include "pipeline/period_sampler.hpp"
#include "platform/clock.hpp"
#include "support/extended_expect.hpp"
#include "support/recording_console.hpp"
#include "support/synthetic_pair.hpp"

namespace {

// Ten measures of a pair with 2 mas of noise.
class OrbitPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set = std::make_unique<ObservationSet>();
    work = std::make_unique<WorkAreas>();
    FillObservationSet(*set, NoisyMeasures(kOrbit, EvenEpochs(1992, 2009, 10), 0.002L, 5));
    motion.parallax = 1;
    budget.runStartTime = ClockNow();
  }
  PipelineContext Context() {
    return {*set, *work, orbit, search, worst, random, budget, motion, finalOrbit, *trials};
  }
  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }
  static constexpr TextbookOrbit kOrbit{11, 1997.0L, 0.3L, 0.5L, 60, 80, 30};
  std::unique_ptr<ObservationSet> set;
  std::unique_ptr<WorkAreas> work;
  CurrentOrbit orbit;
  SearchState search;
  WorstObservation worst;
  RandomGenerator random;
  RunBudget budget;
  ApparentMotion motion;
  CampbellElements finalOrbit;
  ThreadPool pool{1};
  std::unique_ptr<TrialEvaluator> trials = std::make_unique<TrialEvaluator>(pool);
  RecordingConsole console;
  ConsoleScope scope{console};
};

TEST_F(OrbitPipelineTest, ThreeObservationsDoNothing) {
  set->obsCount = 3;
  PipelineContext c = Context();
  RunOrbitPipeline(c, false);
  EXPECT_EQ(console.clears, 1);
  EXPECT_EQ(console.written, "");
  EXPECT_EQ(random.draws(), 0u);
}

TEST_F(OrbitPipelineTest, TrialsAreDrawnEThenPeriodThenT) {
  // Replays the generator: three values for a draw with e < 0.99, one for a
  // draw without a fit, which keeps the P and T the current orbit holds.
  orbit.orbP = 123;
  orbit.orbT = -4;
  TrialTable table;
  PipelineContext c = Context();
  const RandomPhase phase = DrawTrialOrbits(c, table);
  RandomGenerator replay;
  Extended heldP = 123, heldT = -4;
  long rejected = 0;
  for (long k = 1; k <= kTrialCount; ++k) {
    const Extended e = replay.Next();
    ASSERT_EQ((*table.e)[k], static_cast<float>(e)) << k;
    if (e < 0.99L) {
      heldP = SampleTrialPeriod(replay);
      heldT = replay.Next() * heldP - heldP * 0.5L;
      ASSERT_LT((*table.fitError)[k], 100000) << k;
    } else {
      ++rejected;
      ASSERT_EQ((*table.fitError)[k], 100000) << k;
    }
    ASSERT_EQ((*table.P)[k], static_cast<float>(heldP)) << k;
    ASSERT_EQ((*table.T)[k], static_cast<float>(heldT)) << k;
  }
  EXPECT_GT(rejected, 0);
  EXPECT_EQ(random.draws(), replay.draws());
  EXPECT_EQ(random.draws(), static_cast<std::uint64_t>(3 * kTrialCount - 2 * rejected));
  ASSERT_TRUE(phase.anyFitted);
  // The best trial is kept in extended precision: its table row is its rounding.
  long bestRow = 0;
  for (long k = 1; k <= kTrialCount; ++k)
    if (bestRow == 0 || (*table.fitError)[k] < (*table.fitError)[bestRow]) bestRow = k;
  EXPECT_EQ((*table.e)[bestRow], static_cast<float>(phase.best.e));
  EXPECT_EQ((*table.P)[bestRow], static_cast<float>(phase.best.P));
}

TEST_F(OrbitPipelineTest, APassFindsTheOrbit) {
  set->obsExcluded[4] = 3;  // cleared by a first pass
  PipelineContext c = Context();
  RunOrbitPipeline(c, false);
  EXPECT_EQ(set->obsExcluded[4], 0);
  // One "tkmjd=" line, then the block of each of the eleven searches (a log).
  EXPECT_EQ(console.written.substr(0, 6), "tkmjd=");
  EXPECT_EQ(console.written.find('\n'), 16u);
  EXPECT_EQ(Count(console.written, "N.tests="), 11u);
  EXPECT_NE(console.written.find("N.tests=-10\n"), std::string::npos);
  EXPECT_EXT_NEAR(kOrbit.P, finalOrbit.P, 0.2L);
  EXPECT_EXT_NEAR(kOrbit.e, finalOrbit.e, 0.02L);
  EXPECT_EXT_NEAR(kOrbit.a, finalOrbit.a, 0.01L);
  // The current orbit and the final orbit agree; the motion set is at t0.
  EXPECT_EQ(orbit.orbP, finalOrbit.P);
  EXPECT_EQ(orbit.orbA, finalOrbit.a);
  EXPECT_GT(motion.rho0, 0);
  EXPECT_EQ(motion.parallax, 1);

  // A second pass keeps exclusions and numbers its candidates 11 ... 20.
  set->obsExcluded[4] = 3;
  console.written.clear();
  RunOrbitPipeline(c, true);
  EXPECT_EQ(set->obsExcluded[4], 3);
  EXPECT_NE(console.written.find("N.tests=11\n"), std::string::npos);
  EXPECT_NE(console.written.find("N.tests=20\n"), std::string::npos);
  EXPECT_EQ(console.written.find("N.tests=10\n"), std::string::npos);
}

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// Both passes on three threads are those on one, to the bit: the random
// phase (drawn first, fitted on the threads), the searches, the final orbit,
// the motion, the exclusions, the values drawn and the console.
TEST_F(OrbitPipelineTest, ThreadsChangeNothing) {
  ClockScope stopped([]() -> Extended { return 60000.5L; });
  struct Outcome {
    CampbellElements final;
    ApparentMotion motion;
    std::uint64_t draws;
    std::string console;
    std::vector<std::int16_t> excluded;
  };
  std::vector<Outcome> outcomes;
  for (int threads : {1, 3}) {
    SetUp();
    set->obsRho[6] += 0.2L;  // an outlier for the first pass
    ThreadPool threadPool(threads);
    trials = std::make_unique<TrialEvaluator>(threadPool);
    random = RandomGenerator{};
    orbit = CurrentOrbit{};
    search = SearchState{};
    console.written.clear();
    PipelineContext c = Context();
    RunOrbitPipeline(c, false);
    budget.runStartTime = ClockNow();
    RunOrbitPipeline(c, true);
    outcomes.push_back({finalOrbit, motion, random.draws(), console.written, {}});
    for (long j = 1; j <= set->obsCount; ++j) outcomes.back().excluded.push_back(set->obsExcluded[j]);
    trials.reset();
  }
  const Outcome& a = outcomes[0];
  const Outcome& b = outcomes[1];
  for (auto [x, y] : {std::pair{a.final.e, b.final.e}, {a.final.T, b.final.T}, {a.final.P, b.final.P},
                      {a.final.a, b.final.a}, {a.final.incl, b.final.incl},
                      {a.final.node, b.final.node}, {a.final.omega, b.final.omega},
                      {a.motion.rho0, b.motion.rho0}, {a.motion.radialVelocity, b.motion.radialVelocity}})
    EXPECT_TRUE(SameBits(x, y));
  EXPECT_EQ(a.draws, b.draws);
  EXPECT_EQ(a.excluded, b.excluded);
  EXPECT_TRUE(a.console == b.console);
}

TEST_F(OrbitPipelineTest, NoCandidateOnceTheTimeIsUp) {
  // The pass started more than 1440 minutes ago: only the final search runs,
  // from the best random trial, and it has a budget of its own.
  budget.runStartTime = ClockNow() - 2;
  PipelineContext c = Context();
  RunOrbitPipeline(c, false);
  EXPECT_EQ(search.testCount, 0);
  EXPECT_EQ(Count(console.written, "N.tests="), 1u);
  EXPECT_NE(console.written.find("N.tests=0\n"), std::string::npos);
  EXPECT_GT(search.searchIteration, 1);
  EXPECT_LT(MinutesSince(budget.runStartTime), 10);
}

}  // namespace
