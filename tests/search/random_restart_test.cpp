#include "search/random_restart.hpp"

#include <gtest/gtest.h>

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
