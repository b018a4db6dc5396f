#include "search/random_restart.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

SolutionVector Scales() {
  SolutionVector s;
  s[1] = 0.1L;
  s[2] = 2;
  s[3] = 5;
  return s;
}

// How many tries a restart makes, and so how many values it draws, k per try.
TEST(DrawRestartSteps, TriesFollowTheStopRule) {
  struct Case {
    long firstImprovingTry;  // 0: never
    long tries;
  };
  const Case cases[] = {
      {1, 76},     // an early improvement still makes 76 tries
      {76, 76},
      {77, 77},    // a late one ends the restart at once
      {500, 500},
      {0, 751},    // none: the most tries, plus the one that passes 750
  };
  for (const Case& c : cases) {
    RandomGenerator random;
    SolutionVector step;
    long calls = 0;
    const RestartDraw r = DrawRestartSteps(random, Scales(), 3, step, [&](const SolutionVector&) {
      ++calls;
      return c.firstImprovingTry != 0 && calls >= c.firstImprovingTry ? -1.0L : 1.0L;
    });
    EXPECT_EQ(r.tries, c.tries) << c.firstImprovingTry;
    EXPECT_EQ(random.draws(), static_cast<std::uint64_t>(3 * c.tries)) << c.firstImprovingTry;
  }
}

TEST(DrawRestartSteps, KeepsTheFirstBestDrawAndScalesIt) {
  RandomGenerator random;
  RandomGenerator replay;
  SolutionVector step;
  long calls = 0;
  // The third try is the best; later equal values do not replace it.
  const RestartDraw r = DrawRestartSteps(random, Scales(), 3, step, [&](const SolutionVector&) {
    ++calls;
    return calls == 3 ? -2.0L : (calls > 3 ? -2.0L : 1.0L);
  });
  for (int skip = 0; skip < 6; ++skip) replay.Next();
  for (long m = 1; m <= 3; ++m) EXPECT_EQ(r.bestDraw[m], 2 * replay.Next() - 1) << m;
  EXPECT_EQ(r.best, -2);
  // The step holds the last draw, scaled.
  RandomGenerator last;
  for (long i = 0; i < 3 * (r.tries - 1); ++i) last.Next();
  for (long m = 1; m <= 3; ++m) EXPECT_EQ(step[m], Scales()[m] * (2 * last.Next() - 1)) << m;
}

// The batched draw takes the very tries of the sequential one, whatever the
// batches: the same result, the same values drawn, the same step left.
TEST(DrawRestartStepsInBatches, IsDrawRestartStepsWhateverTheBatches) {
  // The change of a try from its step alone, so that both versions see the
  // same change for the same try: improving from the try `from` on, at the
  // tries where the second scaled value lies in the lower `share` of its range.
  struct Case {
    long from;       // 0: never improving
    Extended share;  // of the tries from `from` on that improve
  };
  const Case cases[] = {{1, 1}, {1, 0.3L}, {40, 0.5L}, {76, 1}, {77, 1}, {300, 0.05L},
                        {700, 0.5L}, {0, 0}};
  for (const Case& c : cases) {
    for (long k : {1L, 3L}) {
      for (long later : {1L, 2L, 7L, 16L, 76L}) {
        long tryOfSequential = 0;
        const auto sequentialChange = [&](const SolutionVector& step) {
          ++tryOfSequential;
          const Extended u = step[k] / Scales()[k];  // in [-1, 1)
          const bool improves = c.from != 0 && tryOfSequential >= c.from && u < 2 * c.share - 1;
          return improves ? -1 - u : 1 + u;
        };
        RandomGenerator sequentialRandom;
        for (int i = 0; i < 5; ++i) sequentialRandom.Next();
        RandomGenerator batchedRandom = sequentialRandom;
        SolutionVector sequentialStep;
        const RestartDraw want =
            DrawRestartSteps(sequentialRandom, Scales(), k, sequentialStep, sequentialChange);

        SolutionVector steps[kLargestRestartBatch];
        SolutionVector batchedStep;
        long taken = 0;
        long measuredTries = 0;
        long batchStart = 0;
        const RestartDraw got = DrawRestartStepsInBatches(
            batchedRandom, Scales(), k, batchedStep, later, steps,
            [&](const SolutionVector* batch, long count, Extended* changes) {
              batchStart = taken;
              for (long i = 0; i < count; ++i) {
                const long tryNumber = batchStart + i + 1;
                const Extended u = batch[i][k] / Scales()[k];
                const bool improves = c.from != 0 && tryNumber >= c.from && u < 2 * c.share - 1;
                changes[i] = improves ? -1 - u : 1 + u;
              }
              measuredTries += count;
            },
            [&](long i) {
              EXPECT_EQ(batchStart + i, taken);
              ++taken;
            });
        EXPECT_EQ(got.tries, want.tries) << c.from << " k " << k << " later " << later;
        EXPECT_EQ(taken, want.tries);
        EXPECT_GE(measuredTries, want.tries);
        EXPECT_LT(measuredTries, want.tries + std::max(later, kFirstRestartBatch));
        EXPECT_EQ(got.best, want.best);
        for (long m = 1; m <= k; ++m) {
          EXPECT_EQ(got.bestDraw[m], want.bestDraw[m]) << m;
          EXPECT_EQ(batchedStep[m], sequentialStep[m]) << m;
        }
        EXPECT_EQ(batchedRandom.draws(), sequentialRandom.draws());
        EXPECT_EQ(batchedRandom.seed(), sequentialRandom.seed());
      }
    }
  }
}

TEST(GrowRestartFactor, DoublesWhileTheImprovementGrows) {
  // Improvement best at 4 lambda: tried 2, 4, 8 (worse), so 4 lambda is kept.
  const Extended lambda = 1e-5L;
  std::vector<Extended> tried;
  const Extended grown = GrowRestartFactor(lambda, -1.0L, [&](Extended l) {
    tried.push_back(l / lambda);
    return l / lambda == 2 ? -2.0L : (l / lambda == 4 ? -3.0L : -2.5L);
  });
  EXPECT_EQ(grown, 4 * lambda);
  EXPECT_EQ(tried, (std::vector<Extended>{2, 4, 8}));
  // The doubling stops once the factor passes 1.
  const Extended capped = GrowRestartFactor(0.3L, -1.0L, [](Extended l) { return -10 * l; });
  EXPECT_EQ(capped, 0.6L);
}

}  // namespace
