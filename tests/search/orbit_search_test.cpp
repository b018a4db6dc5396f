#include "search/orbit_search.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include <string>

#include "numeric/constants.hpp"
#include "platform/clock.hpp"
#include "platform/run_error.hpp"
#include "support/extended_expect.hpp"
#include "support/heap_counter.hpp"
#include "support/recording_console.hpp"
#include "support/synthetic_pair.hpp"

namespace {

// A search on twenty exact measures of a known orbit.
class OrbitSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set = std::make_unique<ObservationSet>();
    work = std::make_unique<WorkAreas>();
    FillObservationSet(*set, SyntheticMeasures(kOrbit, EvenEpochs(1990, 2010, 20)));
    trueT = kOrbit.T - set->epochOrigin;
    budget.runStartTime = ClockNow();
  }
  void Start(Extended e, Extended T, Extended P) {
    orbit.orbE = e;
    orbit.orbT = T;
    orbit.orbP = P;
  }
  void Search(bool rejectOutliers) {
    SearchContext context{*set, *work, orbit, state, worst, random, budget, *trials};
    SearchOrbit(context, rejectOutliers);
  }
  static constexpr TextbookOrbit kOrbit{15, 1995.5L, 0.4L, 0.8L, 55, 120, 70};
  std::unique_ptr<ObservationSet> set;
  std::unique_ptr<WorkAreas> work;
  CurrentOrbit orbit;
  SearchState state;
  WorstObservation worst;
  RandomGenerator random;
  RunBudget budget;
  ThreadPool pool{1};
  std::unique_ptr<TrialEvaluator> trials = std::make_unique<TrialEvaluator>(pool);
  Extended trueT = 0;
  RecordingConsole console{true};
  ConsoleScope scope{console};
};

TEST_F(OrbitSearchTest, ConvergesFromNearTheTrueOrbit) {
  Start(0.43L, trueT + 0.3L, 15.4L);
  Search(false);
  EXPECT_EXT_NEAR(kOrbit.e, orbit.orbE, 1e-6L);
  EXPECT_EXT_NEAR(trueT, orbit.orbT, 1e-6L);
  EXPECT_EXT_NEAR(kOrbit.P, orbit.orbP, 1e-6L);
  EXPECT_LT(state.searchRms, 1e-6L);
  EXPECT_GT(state.searchIteration, 1);
  EXPECT_EQ(console.clears, 1);
  // A screen gets the block after every iteration, from the top-left corner.
  EXPECT_EQ(console.cursorMoves, state.searchIteration);
  EXPECT_EQ(console.lastColumn, 1);
  EXPECT_EQ(console.lastRow, 1);
  EXPECT_NE(console.written.find("N.Eq.=   20"), std::string::npos);
}

TEST_F(OrbitSearchTest, EveryTrialRejectedStopsAfterOneIterationOnTheShortPeriod) {
  // P < 1: the fit measure is 1e38 at the start and along every step, so the
  // step factor is never shortened; the search stops after one iteration
  // because the period of that iteration was below a year.
  Start(0.4L, trueT, 0.5L);
  Search(false);
  EXPECT_EQ(state.searchIteration, 1);
  EXPECT_EQ(state.searchRms, kRejectedFit);
  EXPECT_EQ(state.searchLambda, kStartLambda);
}

TEST_F(OrbitSearchTest, AnOutlierIsExcludedAndTheSearchGoesOn) {
  // Measures with 2 mas of noise (exact ones would leave a scatter of
  // rounding errors only, against which any residual stands out), one of
  // them 0.3 arcsec off in separation.
  FillObservationSet(*set, NoisyMeasures(kOrbit, EvenEpochs(1990, 2010, 20), 0.002L, 7));
  set->obsRho[7] += 0.3L;
  Start(0.41L, trueT + 0.1L, 15.1L);
  Search(true);
  for (long j = 1; j <= set->obsCount; ++j) EXPECT_EQ(set->obsExcluded[j], j == 7 ? 3 : 0) << j;
  EXPECT_EXT_NEAR(kOrbit.e, orbit.orbE, 0.01L);
  // The exclusion line, and the block after it: one equation fewer, the
  // iteration count going on.
  const std::string& text = console.written;
  const std::size_t line = text.find("N=  7 Ep= ");
  ASSERT_NE(line, std::string::npos) << text;
  const std::size_t before = text.rfind("itr=", line);
  const std::size_t after = text.find("itr=", line);
  ASSERT_NE(before, std::string::npos);
  ASSERT_NE(after, std::string::npos);
  EXPECT_EQ(text.substr(before + 9, 12), " N.Eq.=   20");
  EXPECT_EQ(text.substr(after + 9, 12), " N.Eq.=   19");
  EXPECT_EQ(std::stol(text.substr(after + 4, 5)), std::stol(text.substr(before + 4, 5)) + 1);
}

TEST_F(OrbitSearchTest, TheKeyAEndsTheProgramAndOtherKeysAreIgnored) {
  console.keys = {'x', 'Q'};
  Start(0.43L, trueT + 0.3L, 15.4L);
  Search(false);
  EXPECT_TRUE(console.keys.empty());
  EXPECT_EXT_NEAR(kOrbit.e, orbit.orbE, 1e-6L);

  console.keys = {'a'};
  Start(0.43L, trueT + 0.3L, 15.4L);
  try {
    Search(false);
    FAIL() << "the search went on";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 0);
    EXPECT_TRUE(stop.message().empty());
  }
  EXPECT_EQ(state.searchIteration, 1);
}

TEST_F(OrbitSearchTest, ARestartWithoutImprovementDrawsTheMostValues) {
  // e = 0.995 forces a restart; with P < 1 every restart step is rejected,
  // so it makes 751 tries of three values each.
  Start(0.995L, trueT, 0.5L);
  Search(false);
  EXPECT_EQ(state.searchIteration, 1);
  EXPECT_EQ(random.draws(), 751u * 3u);
}

TEST_F(OrbitSearchTest, TooFewObservationsInUseMakeNoIteration) {
  for (long j = 3; j <= set->obsCount; ++j) set->obsExcluded[j] = 3;
  Start(0.43L, trueT, 15.4L);
  Search(true);
  EXPECT_EQ(state.searchIteration, 0);
  EXPECT_EQ(state.searchRms, kRejectedFit);
  EXPECT_EQ(orbit.orbE, 0.43L);
}

TEST_F(OrbitSearchTest, TheTimeBudgetEndsTheSearch) {
  // The budget started 1441 minutes ago: one iteration, then the search
  // stops. The worst observation is still excluded, but the search does not
  // resume without it.
  set->obsRho[7] += 0.3L;
  budget.runStartTime = ClockNow() - 1441.0L / 1440;
  Start(0.43L, trueT + 0.3L, 15.4L);
  Search(true);
  EXPECT_EQ(state.searchIteration, 1);
  EXPECT_EQ(set->obsExcluded[7], 3);
}

TEST_F(OrbitSearchTest, ALogGetsTheBlockOnceWhenTheSearchEnds) {
  RecordingConsole log(false);
  ConsoleScope logScope(log);
  Start(0.43L, trueT + 0.3L, 15.4L);
  Search(false);
  EXPECT_GT(state.searchIteration, 1);
  std::size_t blocks = 0;
  for (std::size_t p = log.written.find("lamda="); p != std::string::npos;
       p = log.written.find("lamda=", p + 1))
    ++blocks;
  EXPECT_EQ(blocks, 1u);
  EXPECT_NE(log.written.find("itr=" + std::string(5 - std::to_string(state.searchIteration).size(), ' ') +
                             std::to_string(state.searchIteration)),
            std::string::npos);
}

// What a search leaves, to compare searches on different numbers of threads.
struct SearchOutcome {
  CurrentOrbit orbit;
  SearchState state;
  std::uint64_t draws = 0;
  std::uint32_t seed = 0;
  std::string console;
  std::vector<std::int16_t> excluded;
};

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

void ExpectSameOutcome(const SearchOutcome& want, const SearchOutcome& got, int threads) {
  EXPECT_TRUE(SameBits(want.orbit.orbE, got.orbit.orbE)) << threads;
  EXPECT_TRUE(SameBits(want.orbit.orbT, got.orbit.orbT)) << threads;
  EXPECT_TRUE(SameBits(want.orbit.orbP, got.orbit.orbP)) << threads;
  EXPECT_TRUE(SameBits(want.state.searchRms, got.state.searchRms)) << threads;
  EXPECT_TRUE(SameBits(want.state.searchLambda, got.state.searchLambda)) << threads;
  EXPECT_EQ(want.state.searchIteration, got.state.searchIteration) << threads;
  EXPECT_EQ(want.draws, got.draws) << threads;
  EXPECT_EQ(want.seed, got.seed) << threads;
  EXPECT_EQ(want.excluded, got.excluded) << threads;
  EXPECT_TRUE(want.console == got.console) << threads;
}

// The search on any number of threads is the search on one, to the bit: the
// orbit, the state, the values drawn and the console. Starts that converge,
// that make random restarts (e near 1) and that exclude an outlier; a pair
// of 20 observations and one of 130 (whose trials share out their
// observations too).
TEST_F(OrbitSearchTest, EveryNumberOfThreadsGivesTheSameSearch) {
  struct Case {
    const char* what;
    long observations;
    Extended e, dT, P;
    bool rejectOutliers;
  };
  const Case starts[] = {
      {"near the orbit", 20, 0.43L, 0.3L, 15.4L, false},
      {"far from it", 20, 0.1L, -4, 9, false},
      {"e near 1: restarts", 20, 0.995L, 0, 15, false},
      {"an outlier", 20, 0.41L, 0.1L, 15.1L, true},
      {"130 observations", 130, 0.2L, 2, 13, true},
  };
  // A clock that stands still, so that the minutes shown are the same.
  ClockScope stopped([]() -> Extended { return 60000.5L; });
  budget.runStartTime = ClockNow();
  for (const Case& start : starts) {
    SearchOutcome first;
    for (int threads : {1, 2, 3, 8}) {
      FillObservationSet(*set, NoisyMeasures(kOrbit, EvenEpochs(1990, 2010,
                                                                static_cast<int>(start.observations)),
                                             0.002L, 7));
      set->obsRho[7] += 0.3L;
      trueT = kOrbit.T - set->epochOrigin;
      ThreadPool threadPool(threads);
      auto evaluator = std::make_unique<TrialEvaluator>(threadPool);
      RecordingConsole screen(true);
      ConsoleScope screenScope(screen);
      RandomGenerator generator;
      for (int i = 0; i < 11; ++i) generator.Next();
      orbit = CurrentOrbit{};
      state = SearchState{};
      Start(start.e, trueT + start.dT, start.P);
      budget.iterationLimit = 3000;
      SearchContext context{*set, *work, orbit, state, worst, generator, budget, *evaluator};
      SearchOrbit(context, start.rejectOutliers);
      SearchOutcome got{orbit, state, generator.draws(), generator.seed(), screen.written, {}};
      for (long j = 1; j <= set->obsCount; ++j) got.excluded.push_back(set->obsExcluded[j]);
      if (threads == 1) {
        first = got;
        EXPECT_GT(state.searchIteration, 1) << start.what;
        if (start.rejectOutliers) {
          EXPECT_EQ(set->obsExcluded[7], 3) << start.what;
        }
      } else {
        SCOPED_TRACE(start.what);
        ExpectSameOutcome(first, got, threads);
      }
    }
  }
}

// A screen that shows nothing and keeps nothing, so that the display of
// every iteration runs without the console itself allocating.
class BlankScreen final : public Console {
 public:
  void ClearScreen() override {}
  void MoveCursor(int, int) override {}
  void Write(std::string_view) override {}
  void Flush() override {}
  bool KeyPressed() override { return false; }
  char ReadKey() override { return 0; }
  bool IsScreen() const override { return true; }
};

TEST_F(OrbitSearchTest, AnIterationAllocatesNothing) {
  BlankScreen screen;
  ConsoleScope screenScope(screen);
  // On three threads, so that the shared trials are counted too.
  ThreadPool threadPool(3);
  trials = std::make_unique<TrialEvaluator>(threadPool);
  const auto allocationsOfSearch = [&](Extended e, Extended T, Extended P) {
    Start(e, T, P);
    return HeapAllocationsOf([&] { Search(false); });
  };
  // One iteration (the budget's iteration limit ends the search after it),
  // many iterations, and one iteration with a random restart of 751 tries:
  // the same allocations, those of a call, none per iteration or trial.
  budget.iterationLimit = 0;
  const std::uint64_t one = allocationsOfSearch(0.43L, trueT + 0.3L, 15.4L);
  EXPECT_EQ(state.searchIteration, 1);
  budget.iterationLimit = 50000;
  const std::uint64_t many = allocationsOfSearch(0.43L, trueT + 0.3L, 15.4L);
  EXPECT_GT(state.searchIteration, 5);
  const std::uint64_t restart = allocationsOfSearch(0.995L, trueT, 0.5L);
  EXPECT_EQ(random.draws(), 751u * 3u);
  EXPECT_EQ(many, one);
  EXPECT_EQ(restart, one);
  EXPECT_LE(one, 1u);  // at most the buffer of the console block
}

}  // namespace
