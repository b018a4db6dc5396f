// The same seed gives the same samples on any number of threads; another
// seed gives intervals within their Monte Carlo error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "errors/element_errors.hpp"
#include "pair/finished_run.hpp"
#include "posterior/run_posterior.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"

namespace {

PosteriorResult PosteriorOfExample(const char* name, std::uint64_t seed, int threads,
                                   long samples) {
  TempDir dir;
  CopyExampleFolder(name, dir.path(), true);
  const PairRun run = ReadFinishedRun(PairFolder{dir.path()});
  PosteriorOptions options;
  options.samples = samples;
  options.burn = 300;
  options.seed = seed;
  options.threads = threads;
  return PosteriorOfRun(run, options);
}

TEST(PosteriorDeterminism, SameSeedSameSamplesOnOneAndEightThreads) {
  const PosteriorResult one = PosteriorOfExample("gj765.2", 11, 1, 6400);
  const PosteriorResult eight = PosteriorOfExample("gj765.2", 11, 8, 6400);
  ASSERT_EQ(one.draws.size(), 6400u);
  EXPECT_EQ(one.threads, 1);
  EXPECT_EQ(eight.threads, 8);
  EXPECT_TRUE(one.draws == eight.draws);
  for (int k = 0; k < kElementCount; ++k) {
    EXPECT_EQ(one.elements[k].median, eight.elements[k].median);
    EXPECT_EQ(one.maximumPosterior[k], eight.maximumPosterior[k]);
  }
  EXPECT_EQ(one.acceptance, eight.acceptance);
}

TEST(PosteriorDeterminism, AnotherSeedGivesIntervalsWithinTheirMonteCarloError) {
  const PosteriorResult a = PosteriorOfExample("synthetic-noisy", 1, 2, 64000);
  const PosteriorResult b = PosteriorOfExample("synthetic-noisy", 2, 2, 64000);
  EXPECT_FALSE(a.draws == b.draws);
  for (int k = 0; k < kElementCount; ++k) {
    const QuantityPosterior& qa = a.elements[k];
    const QuantityPosterior& qb = b.elements[k];
    const Extended width = (qa.p84 - qa.p16) / 2;
    // The error of a percentile of n effective samples is about
    // width / sqrt(n) (more in the tails); the difference of two runs
    // sqrt(2) of that. Four of those bound it.
    const double effective = std::min(a.effectiveSamples, b.effectiveSamples);
    const Extended allowed = 4 * std::sqrt(2.0L) * width / std::sqrt(Extended(effective));
    EXPECT_LT(std::fabs(qa.median - qb.median), allowed) << kElementNames[k];
    EXPECT_LT(std::fabs(qa.p16 - qb.p16), 1.5L * allowed) << kElementNames[k];
    EXPECT_LT(std::fabs(qa.p84 - qb.p84), 1.5L * allowed) << kElementNames[k];
    EXPECT_GT(std::fabs(qa.median - qb.median), 0) << kElementNames[k];
  }
}

}  // namespace
