/*
 * Checks the Monte Carlo errors: noisy data sets are made from a reported orbit, each is refitted,
 * and the spread of the refits is summarised in percentiles. The tests start from one synthetic
 * fixture, whose minimum and unit weight error belong to its measures, and run it with different
 * seeds, thread counts and kinds of noise. They require results that depend on the seed and not on
 * the threads, resampling that can be replayed draw by draw, and orderly progress reports and
 * failures. The percentile rule is tested separately on small sorted lists.
 */
#include "errors/monte_carlo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "errors/residual_jacobian.hpp"
#include "platform/run_error.hpp"
#include "support/extended_expect.hpp"
#include "support/tools/synthetic_fit.hpp"

namespace {

const TextbookOrbit kOrbit{12, 2003, 0.35L, 0.45L, 50, 70, 110};

struct Fixture {
  std::unique_ptr<ObservationSet> set;
  ElementVector minimum{};
  Extended s = 0;
};

// The order of the steps matters: weights and the exclusion come before the fit, and s is taken
// from the residuals at the fitted minimum. Changing a weight afterwards would leave both out of
// step with the set. Of the 20 measures, 19 stay in use.
Fixture MakeFixture() {
  Fixture f;
  f.set = SetOfMeasures(NoisyMeasures(kOrbit, EvenEpochs(1995, 2014, 20), 0.003L, 4));
  for (long i = 1; i <= f.set->obsCount; ++i) f.set->obsWeight[i] = 0.6L + (i % 3) * 0.4L;
  f.set->obsExcluded[7] = 3;
  f.minimum = ElementVectorOf(MinimumOfFit(*f.set, kOrbit));
  f.s = UnitWeightErrorOf(WeightedResiduals(*f.set, f.minimum));
  return f;
}

// Compares the 10 bytes that hold an 80-bit extended value; the padding bytes behind them are
// indeterminate and could differ between equal numbers. Unlike ==, this also tells 0 from -0 and
// accepts identical NaNs.
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

void ExpectSameResult(const MonteCarloResult& a, const MonteCarloResult& b, const char* what) {
  // The sizes must match before the loop indexes both lists. A failed ASSERT leaves this helper
  // only, and the calling test goes on.
  ASSERT_EQ(a.refits.size(), b.refits.size()) << what;
  EXPECT_EQ(a.failed, b.failed) << what;
  for (std::size_t k = 0; k < a.refits.size(); ++k) {
    EXPECT_EQ(a.refits[k].converged, b.refits[k].converged) << what << " " << k;
    EXPECT_EQ(a.refits[k].iterations, b.refits[k].iterations) << what << " " << k;
    for (int e = 0; e < kElementCount; ++e)
      EXPECT_TRUE(SameBits(a.refits[k].elements[e], b.refits[k].elements[e]))
          << what << ": data set " << k << ", element " << e;
    ASSERT_EQ(a.refits[k].mass.has_value(), b.refits[k].mass.has_value()) << what;
    if (a.refits[k].mass) {
      EXPECT_TRUE(SameBits(*a.refits[k].mass, *b.refits[k].mass)) << what;
    }
  }
}

// The same seed gives the same refits on 1 and on 4 threads, bit for bit;
// another seed gives others.
TEST(MonteCarlo, DeterministicWhateverTheThreads) {
  const Fixture f = MakeFixture();
  const Parallax parallax{40, 2.5L};
  MonteCarloOptions options;
  options.dataSets = 24;
  options.seed = 5;
  options.threads = 1;
  const MonteCarloResult one = RunMonteCarlo(*f.set, f.minimum, f.s, parallax, options);
  options.threads = 4;
  const MonteCarloResult four = RunMonteCarlo(*f.set, f.minimum, f.s, parallax, options);
  ExpectSameResult(one, four, "1 and 4 threads");
  const MonteCarloResult again = RunMonteCarlo(*f.set, f.minimum, f.s, parallax, options);
  ExpectSameResult(four, again, "the same seed again");
  EXPECT_EQ(one.failed, 0);
  ASSERT_TRUE(one.percentiles.has_value());
  ASSERT_TRUE(one.mass.has_value());
  EXPECT_LE(one.mass->p16, one.mass->p50);
  EXPECT_LE(one.mass->p50, one.mass->p84);

  options.seed = 6;
  const MonteCarloResult other = RunMonteCarlo(*f.set, f.minimum, f.s, parallax, options);
  // One differing refit is enough to show that the seed reaches the random draws.
  EXPECT_NE(other.refits[0].elements[kElementP], one.refits[0].elements[kElementP]);

  // The other kind of noise makes its own draws, so its independence of the threads is checked as
  // well.
  options.noise = MonteCarloNoise::kGaussian;
  options.threads = 3;
  const MonteCarloResult gaussian3 = RunMonteCarlo(*f.set, f.minimum, f.s, parallax, options);
  options.threads = 1;
  const MonteCarloResult gaussian1 = RunMonteCarlo(*f.set, f.minimum, f.s, parallax, options);
  ExpectSameResult(gaussian1, gaussian3, "Gaussian noise on 1 and 3 threads");
}

// A bootstrap data set's residuals against the reported orbit are the
// drawn measures' residuals times sqrt(2n / nu); excluded measures stay.
TEST(MonteCarlo, BootstrapDataSetCarriesTheDrawnResiduals) {
  const Fixture f = MakeFixture();
  const ResidualVector pool = WeightedResiduals(*f.set, f.minimum);
  // Each measure in use contributes two residuals to the pool, so n = 19 here.
  const long n = pool.size() / 2;
  auto out = std::make_unique<ObservationSet>();
  DataSetRandom random(9, 3);
  MakeSyntheticDataSet(*f.set, f.minimum, f.s, MonteCarloNoise::kBootstrap, random, *out);
  const ResidualVector got = WeightedResiduals(*out, f.minimum);
  ASSERT_EQ(got.size(), pool.size());
  // For n = 19 this is the square root of 38 / 31, about 1.107. It makes up for fitted residuals
  // being smaller than the noise they came from.
  const Extended inflation = std::sqrt(2.0L * n / (2 * n - 7));
  EXPECT_EXT_REL_NEAR(inflation, BootstrapInflation(n), 1e-18L);
  // The same two arguments repeat the same sequence of draws. The replay works only while the data
  // set takes one index for each measure in use, in order, and draws nothing in between.
  DataSetRandom replay(9, 3);
  for (long m = 0; m < n; ++m) {
    const long j = replay.Index(n);
    // Both residuals of measure m come from the same drawn measure j, so they are resampled as a
    // pair.
    EXPECT_EXT_NEAR(inflation * pool(2 * j), got(2 * m), 1e-15L) << m;
    EXPECT_EXT_NEAR(inflation * pool(2 * j + 1), got(2 * m + 1), 1e-14L) << m;
  }
  EXPECT_EQ(out->obsRho[7], f.set->obsRho[7]);
  EXPECT_EQ(out->obsTheta[7], f.set->obsTheta[7]);
  EXPECT_EQ(out->obsExcluded[7], 3);
}

// The progress is reported on the calling thread, never backwards, and
// ends with N of N; refits that cannot converge are counted.
TEST(MonteCarlo, ProgressAndFailedRefits) {
  const Fixture f = MakeFixture();
  std::vector<long> seen;
  const std::thread::id caller = std::this_thread::get_id();
  bool otherThread = false;
  MonteCarloOptions options;
  options.dataSets = 6;
  options.threads = 2;
  options.progress = [&](long done, long total) {
    EXPECT_EQ(total, 6);
    // Once set, the flag stays set, so a single call from another thread is enough to fail the
    // test.
    otherThread = otherThread || std::this_thread::get_id() != caller;
    seen.push_back(done);
  };
  ElementVector broken = f.minimum;
  broken[kElementP] = 0;  // no finite position: every refit fails
  const MonteCarloResult r = RunMonteCarlo(*f.set, broken, f.s, std::nullopt, options);
  EXPECT_EQ(r.failed, 6);
  EXPECT_FALSE(r.percentiles.has_value());
  EXPECT_FALSE(r.mass.has_value());
  EXPECT_FALSE(otherThread);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 6);
  // Equal neighbours are allowed, since only a step backwards is wrong.
  for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_LE(seen[k - 1], seen[k]);

  options.dataSets = 0;
  // The options still hold the callback that expects a total of 6, so a report with a total of 0
  // would fail here too.
  EXPECT_TRUE(RunMonteCarlo(*f.set, f.minimum, f.s, std::nullopt, options).refits.empty());

  // Seven elements need 4 measures in use.
  options.dataSets = 2;
  // Measures 1 to 3 remain, one too few. This changes the shared set and therefore comes last.
  for (long i = 4; i <= f.set->obsCount; ++i) f.set->obsExcluded[i] = 3;
  EXPECT_THROW(RunMonteCarlo(*f.set, f.minimum, f.s, std::nullopt, options), RunStop);
}

// The rank is p times (n - 1), with linear interpolation between neighbours: for p = 0.84 and five
// values it is 3.36, giving 8 + 0.36 * (16 - 8) = 10.88. At p = 1, or with a single value, there
// is no upper neighbour to read.
TEST(MonteCarlo, PercentilesBetweenOrderStatistics) {
  const std::vector<Extended> sorted = {1, 2, 4, 8, 16};
  EXPECT_EQ(PercentileOfSorted(sorted, 0), 1);
  EXPECT_EQ(PercentileOfSorted(sorted, 0.5L), 4);
  EXPECT_EQ(PercentileOfSorted(sorted, 1), 16);
  EXPECT_EXT_NEAR(1.64L, PercentileOfSorted(sorted, 0.16L), 1e-18L);   // rank 0.64
  EXPECT_EXT_NEAR(10.88L, PercentileOfSorted(sorted, 0.84L), 1e-17L);  // rank 3.36
  EXPECT_EQ(PercentileOfSorted({3}, 0.84L), 3);
}

}  // namespace
