#include "search/trial_evaluator.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/kepler.hpp"
#include "numeric/constants.hpp"
#include "support/heap_counter.hpp"
#include "support/recording_console.hpp"
#include "support/synthetic_pair.hpp"

namespace {

constexpr TextbookOrbit kOrbit{15, 1995.5L, 0.4L, 0.8L, 55, 120, 70};

// Trials around the orbit of the pair, some admitted and some not.
std::vector<TrialKey> Keys(Extended T) {
  return {{0.41L, T + 0.2L, 15.2L}, {0.2L, T - 3, 9},    {0.995L, T, 15}, {0.4L, T, 0.5L},
          {0.7L, T + 1, 30},        {0, T, 15},          {0.99L, T, 15},  {0.3L, T - 0.1L, 14.9L},
          {-0.1L, T, 15},           {0.45L, T + 4, 16}};
}

class TrialEvaluatorTest : public ::testing::TestWithParam<int> {
 protected:
  void Fill(long n) {
    set = std::make_unique<ObservationSet>();
    FillObservationSet(*set, NoisyMeasures(kOrbit, EvenEpochs(1990, 2010, static_cast<int>(n)),
                                           0.002L, 3));
    T = kOrbit.T - set->epochOrigin;
    // Some weights and exclusions, so that every index counts.
    set->obsWeight[2] = 0.5L;
    set->obsExcluded[5] = 3;
    if (n > 40) set->obsExcluded[n - 3] = 3;
  }
  // The trial solved alone: what the sequential search computes.
  struct Alone {
    std::unique_ptr<TrialOrbit> trial = std::make_unique<TrialOrbit>();
    Extended rms = 0;
  };
  Alone SolveAlone(const TrialKey& k) {
    Alone a;
    MakeSearchRecord(*set, k.e, k.T, k.P, *a.trial);
    a.rms = TrialRms(*set, *a.trial);
    return a;
  }
  void ExpectSame(const SolvedTrial& got, const TrialKey& k, bool guarded) {
    const bool admitted = TrialAdmitted(k.e, k.P);
    if (guarded && !admitted) {
      EXPECT_FALSE(got.solved);
      EXPECT_EQ(got.rms, kRejectedFit);
      return;
    }
    const Alone want = SolveAlone(k);
    ASSERT_TRUE(got.solved);
    EXPECT_TRUE(SameBits(got.rms, want.rms)) << Digits(k);
    EXPECT_TRUE(SameBits(got.trial.fit.fitError, want.trial->fit.fitError)) << Digits(k);
    EXPECT_TRUE(SameBits(got.trial.fit.coefficients.cosCoefY,
                         want.trial->fit.coefficients.cosCoefY));
    for (long j = 1; j <= set->obsCount; ++j) {
      if (set->obsExcluded[j] != 0) continue;
      ASSERT_TRUE(SameBits(got.trial.points[j].X, want.trial->points[j].X)) << j;
      ASSERT_TRUE(SameBits(got.trial.points[j].Y, want.trial->points[j].Y)) << j;
      const SkyPosition p = want.trial->PositionAt(j);
      ASSERT_TRUE(SameBits(got.positions[j].rho, p.rho)) << j;
      ASSERT_TRUE(SameBits(got.positions[j].theta, p.theta)) << j;
    }
  }
  static std::string Digits(const TrialKey& k) {
    return std::to_string(static_cast<double>(k.e)) + " " + std::to_string(static_cast<double>(k.P));
  }
  std::unique_ptr<ObservationSet> set;
  Extended T = 0;
};

// A pair of 20 (whole trials side by side) and one of 150 observations (the
// observations of a trial shared out as well).
TEST_P(TrialEvaluatorTest, SolvedTrialsAreThoseSolvedAloneToTheBit) {
  for (long n : {20L, 150L}) {
    Fill(n);
    ThreadPool pool(GetParam());
    TrialEvaluator trials(pool);
    const std::vector<TrialKey> keys = Keys(T);
    const long count = static_cast<long>(keys.size());
    for (long first : {0L, 3L, 9L}) {
      for (long guarded : {0L, count - first}) {
        SolvedTrial* out[TrialEvaluator::kMostSolved];
        trials.Solve(*set, keys.data() + first, count - first, guarded, count - first, out);
        for (long i = 0; i < count - first; ++i)
          ExpectSame(*out[i], keys[static_cast<std::size_t>(first + i)], i < guarded);
      }
    }
  }
}

TEST_P(TrialEvaluatorTest, MeasuresAreTheFitMeasuresOfTheTrials) {
  Fill(60);
  ThreadPool pool(GetParam());
  TrialEvaluator trials(pool);
  std::vector<TrialKey> keys;
  for (int i = 0; i < 90; ++i) keys.push_back({0.01L * i, T + 0.05L * i, 5 + 0.3L * i});
  std::vector<Extended> rms(keys.size());
  std::vector<long> messages(keys.size());
  trials.Measure(*set, keys.data(), static_cast<long>(keys.size()), rms.data(), messages.data());
  auto scratch = std::make_unique<TrialOrbit>();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Extended want = OrbitTrialRms(*set, *scratch, keys[i].e, keys[i].T, keys[i].P);
    EXPECT_TRUE(SameBits(rms[i], want)) << i;
    EXPECT_EQ(messages[i], 0);
  }
}

TEST_P(TrialEvaluatorTest, KeptTrialsAreFoundUntilTheObservationsInUseChange) {
  Fill(30);
  ThreadPool pool(GetParam());
  TrialEvaluator trials(pool);
  trials.UseObservations(*set);
  const std::vector<TrialKey> keys = Keys(T);
  SolvedTrial* out[TrialEvaluator::kMostSolved];
  trials.Solve(*set, keys.data(), 2, 2, 2, out);
  EXPECT_EQ(trials.Find(keys[0]), out[0]);
  EXPECT_EQ(trials.Find(keys[1]), out[1]);
  // Only what the search took serves as a base.
  EXPECT_EQ(trials.Find(keys[0], true), nullptr);
  out[0]->taken = true;
  EXPECT_EQ(trials.Find(keys[0], true), out[0]);
  // The bits decide: -0 is not +0.
  TrialKey zero = {0.0L, T, 15};
  TrialKey minusZero = {-0.0L, T, 15};
  trials.Solve(*set, &zero, 1, 1, 1, out);
  EXPECT_NE(trials.Find(zero), nullptr);
  EXPECT_EQ(trials.Find(minusZero), nullptr);
  // A rejected trial is not kept as solved.
  trials.Solve(*set, &keys[2], 1, 1, 1, out);
  EXPECT_EQ(trials.Find(keys[2]), nullptr);
  // A pinned slot is not taken for other trials.
  SolvedTrial* pinned = trials.Find(keys[1]);
  trials.Pin(pinned, true);
  for (int i = 0; i < 3 * TrialEvaluator::kSlots; ++i) {
    const TrialKey k{0.3L, T + 0.001L * i, 12};
    trials.Solve(*set, &k, 1, 1, 1, out);
    ASSERT_NE(out[0], pinned);
  }
  EXPECT_EQ(trials.Find(keys[1]), pinned);
  trials.Pin(pinned, false);
  // An exclusion: every kept trial belongs to another set in use.
  set->obsExcluded[7] = 3;
  trials.Refresh(*set);
  EXPECT_EQ(trials.Find(keys[1]), nullptr);
}

TEST_P(TrialEvaluatorTest, KeplerLinesAreCountedNotWritten) {
  // e = 1 with an epoch 1e-12 turns past periastron: cos M rounds to 1, the
  // Newton step of that observation is infinite, the solver retries and
  // owes one console line.
  Fill(20);
  RecordingConsole console;
  ConsoleScope scope(console);
  ThreadPool pool(GetParam());
  TrialEvaluator trials(pool);
  const TrialKey key{1, set->obsEpoch[3] - 1e-12L * 15 / kTwoPi, 15};
  SolvedTrial* out[1];
  trials.Solve(*set, &key, 1, 0, 1, out);
  EXPECT_EQ(console.written, "");
  EXPECT_EQ(out[0]->keplerMessages, 1);
  // The same trial solved alone on this thread writes the line itself.
  auto alone = std::make_unique<TrialOrbit>();
  MakeSearchRecord(*set, key.e, key.T, key.P, *alone);
  EXPECT_EQ(console.written, std::string(kKeplerFailureMessage) + "\n");
  console.written.clear();
  WriteKeplerMessages(out[0]->keplerMessages);
  EXPECT_EQ(console.written, std::string(kKeplerFailureMessage) + "\n");
}

TEST_P(TrialEvaluatorTest, SolvingAndMeasuringAllocateNothing) {
  Fill(150);
  ThreadPool pool(GetParam());
  TrialEvaluator trials(pool);
  const std::vector<TrialKey> keys = Keys(T);
  SolvedTrial* out[TrialEvaluator::kMostSolved];
  Extended rms[16];
  long messages[16];
  trials.Solve(*set, keys.data(), 3, 3, 3, out);  // the first call takes the set in use
  EXPECT_EQ(HeapAllocationsOf([&] {
              trials.Solve(*set, keys.data(), static_cast<long>(keys.size()), 0, 0, out);
              trials.Solve(*set, keys.data(), 3, 3, 3, out);
              trials.Measure(*set, keys.data(), static_cast<long>(keys.size()), rms, messages);
            }),
            0u);
}

INSTANTIATE_TEST_SUITE_P(Threads, TrialEvaluatorTest, ::testing::Values(1, 2, 4, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param);
                         });

}  // namespace
