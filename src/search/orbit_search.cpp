#include "search/orbit_search.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>

#include "geometry/kepler.hpp"
#include "geometry/orbit_plane_points.hpp"
#include "motion/outlier_screening.hpp"
#include "numeric/constants.hpp"
#include "numeric/normal_equations.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/run_error.hpp"
#include "platform/work_counters.hpp"
#include "search/correction_history.hpp"
#include "search/random_restart.hpp"
#include "search/search_display.hpp"
#include "search/search_equations.hpp"
#include "search/trial_evaluator.hpp"
#include "search/trial_rms.hpp"

namespace {

constexpr Extended kConvergenceTolerance = 1e-6L;
constexpr Extended kSmallestLambda = 1e-10L;
constexpr Extended kRestartNearParabola = 0.01L;  // |e - 1| below it forces a restart
constexpr Extended kStopNearParabola = 0.001L;
constexpr Extended kShortestPeriod = 1;
constexpr Extended kShrinkFactor = 1.1L;
constexpr Extended kGrowFactor = 1.03L;
constexpr long kFewestObservationsInUse = 3;
constexpr Extended kLargestScreenedEccentricity = 50;

long CountInUse(const ObservationSet& set) {
  long n = 0;
  for (long j = 1; j <= set.obsCount; ++j)
    if (set.obsExcluded[j] == 0) ++n;
  return n;
}

// The fit measures along the step of one iteration, looked up by factor.
// The search asks for them in its sequential order; a factor not yet
// measured is measured in a batch together with the factors the search is
// likely to ask for next (a plan), so that the threads measure them side by
// side. Every decision is still taken on the measures in the order the
// search asks for them.
class StepMeasures {
 public:
  static constexpr long kMostPlanned = 2 * TrialEvaluator::kMostSolved;

  // A new iteration from (e, T, P): nothing measured yet.
  void Begin(Extended e, Extended T, Extended P) {
    e_ = e;
    T_ = T;
    P_ = P;
    count_ = 0;
    ++version_;
  }
  // The step changed (a random restart): measures of the old one no longer
  // answer.
  void StepChanged() { ++version_; }

  // The trial at factor lambda along step from the iteration's (e, T, P):
  // the m-th free element less lambda step[m].
  TrialKey Along(const FreeElements& free, Extended lambda, const SolutionVector& step) const {
    TrialKey key{e_, T_, P_};
    long m = 0;
    if (free.e) key.e = key.e - lambda * step[++m];
    if (free.T) key.T = key.T - lambda * step[++m];
    if (free.P) key.P = key.P - lambda * step[++m];
    return key;
  }

  struct Entry {
    Extended lambda;
    std::uint64_t version;
    Extended rms;
    long messages;       // Kepler lines the measure owes the console
    SolvedTrial* slot;   // where the trial is kept, while stamp says so
    std::uint64_t stamp;
  };

  Entry* Lookup(Extended lambda) {
    for (long i = 0; i < count_; ++i)
      if (entries_[i].version == version_ && SameBits(entries_[i].lambda, lambda))
        return &entries_[i];
    return nullptr;
  }
  bool Measured(Extended lambda) { return Lookup(lambda) != nullptr; }
  // Room for n more measures: a table that would overflow starts again
  // (only the latest measures are looked up).
  void Reserve(long n) {
    if (count_ + n > kEntries) count_ = 0;
  }
  void Add(Extended lambda, SolvedTrial* slot) {
    entries_[count_++] = {lambda, version_, slot->rms, slot->keplerMessages, slot, slot->stamp};
  }

 private:
  static constexpr long kEntries = 4 * TrialEvaluator::kMostSolved;
  Extended e_ = 0, T_ = 0, P_ = 0;
  std::uint64_t version_ = 0;
  Entry entries_[kEntries];
  long count_ = 0;
};

// What a batch solves besides the factor asked for, most likely needed
// first: factors along the step, and the records of the iteration that
// follows when its base trial can be foreseen.
struct StepPlan {
  struct Item {
    bool record;     // a record of the next iteration (key), else a factor
    Extended lambda;
    TrialKey key;
  };
  Item items[StepMeasures::kMostPlanned];
  long count = 0;
  void Add(Extended lambda) {
    if (count < StepMeasures::kMostPlanned) {
      items[count].record = false;
      items[count++].lambda = lambda;
    }
  }
  void AddRecord(const TrialKey& key) {
    if (count < StepMeasures::kMostPlanned) {
      items[count].record = true;
      items[count++].key = key;
    }
  }
};

// One search call: the state that lives from the first iteration to the
// last, outlier passes included.
class Search {
 public:
  Search(SearchContext& context, bool rejectOutliers)
      : c_(context), rejectOutliers_(rejectOutliers) {
    const SearchState& s = c_.state;
    free_.e = s.varyE;
    free_.T = s.varyT;
    free_.P = s.varyP;
    k_ = free_.count();
    block_.reserve(512);
  }

  void Run();

 private:
  // One iteration; returns true when the search goes on.
  bool Iterate();
  void SolveRecords(Extended e, Extended T, Extended P);
  // The equations of the records' derivatives and their corrections
  // (SolveNormalExtended into correction_); false when singular.
  bool SolveCorrections();
  void RandomRestart(Extended rms0, Extended savedLambda);
  // The fit measure at lambda along step_; `plan` adds the factors likely
  // to be asked for next to a batch it has to measure.
  template <class Plan>
  Extended AlongStep(Extended lambda, Plan&& plan);
  Extended AlongStep(Extended lambda) {
    return AlongStep(lambda, [](StepPlan&) {});
  }
  void Show(Extended rms0);
  void PollKeyboard();

  SearchContext& c_;
  bool rejectOutliers_;
  FreeElements free_;
  long k_ = 0;
  CorrectionHistory history_;
  SolutionVector correction_;
  SolutionVector step_;
  long restarts_ = 0;
  long equations_ = 0;
  Extended minutes_ = 0;
  std::string block_;
  // The trials of an iteration, solved once each: the records of the
  // derivatives (kept by the evaluator, which also keeps the trials of the
  // step factor, among which the next base trial nearly always is), and
  // the measures along the step.
  SearchRecords records_;
  StepMeasures measures_;
  SolutionVector restartSteps_[kLargestRestartBatch];
};

void Search::Run() {
  Console& console = ActiveConsole();
  console.ClearScreen();
  SearchState& s = c_.state;
  s.searchLambda = kStartLambda;
  s.searchIteration = 0;
  if (CountInUse(c_.observations) < kFewestObservationsInUse || k_ == 0) {
    s.searchRms = kRejectedFit;
    return;
  }
  Extended lastRms = 0;
  bool outlierFound = false;
  // Trials kept from an earlier search may belong to another set in use.
  c_.trials.UseObservations(c_.observations);
  do {
    while (Iterate()) {
    }
    lastRms = s.searchRms;
    outlierFound = false;
    const CurrentOrbit& o = c_.orbit;
    if (o.orbE < kLargestScreenedEccentricity && rejectOutliers_) {
      const WorstCandidate worst =
          FindWorstObservation(c_.observations, c_.work, c_.worst, o.orbE, o.orbT, o.orbP);
      outlierFound = worst.maxNormResidual > kOutlierThreshold;
      if (outlierFound) {
        ExcludeObservation(c_.observations, c_.worst, worst.worstIndex, kOutlierCode);
        // Trials solved for the set before the exclusion fit another set.
        c_.trials.UseObservations(c_.observations);
        s.searchLambda = kStartLambda;
      }
    }
  } while (outlierFound && minutes_ <= kSearchTimeLimitMinutes &&
           CountInUse(c_.observations) >= kFewestObservationsInUse);
  if (!console.IsScreen()) {
    // A log gets the final state once instead of every iteration.
    block_.clear();
    Show(lastRms);
  }
}

void Search::SolveRecords(Extended e, Extended T, Extended P) {
  TrialEvaluator& trials = c_.trials;
  trials.Refresh(c_.observations);
  // The base trial is nearly always one taken in the last iteration (it
  // then owes no console lines: the search took it already), and its
  // records have often been solved with the trials of that iteration, on a
  // foreseen base (they owe theirs, as records solved now would).
  TrialKey recordKeys[2 * 3];
  // Two per free element (at most three); the bound tells the compiler too.
  const long records = std::min(SearchRecordKeys(free_, e, T, P, recordKeys), 2L * 3);
  SolvedTrial* base = trials.Find({e, T, P}, true);
  SolvedTrial* found[2 * 3];
  TrialKey keys[1 + 2 * 3];
  long n = 0;
  if (base == nullptr) keys[n++] = {e, T, P};
  for (long i = 0; i < records; ++i) {
    found[i] = trials.Find(recordKeys[i]);
    if (found[i] == nullptr) keys[n++] = recordKeys[i];
  }
  SolvedTrial* solved[1 + 2 * 3];
  // The trials in use here stay where they are while the others are solved.
  trials.Pin(base, true);
  for (long i = 0; i < records; ++i) trials.Pin(found[i], true);
  // Only the base needs its fit measure.
  trials.Solve(c_.observations, keys, n, 0, base == nullptr ? 1 : 0, solved);
  trials.Pin(base, false);
  for (long i = 0; i < records; ++i) trials.Pin(found[i], false);
  // The console lines of their Kepler solutions, in the order the records
  // are made: the base, then minus and plus of each free element.
  long next = 0;
  if (base == nullptr) {
    base = solved[next++];
    WriteKeplerMessages(base->keplerMessages);
  }
  for (long i = 0; i < records; ++i) {
    if (found[i] == nullptr) found[i] = solved[next++];
    WriteKeplerMessages(found[i]->keplerMessages);
  }
  records_.free = free_;
  records_.base = base;
  for (long m = 1; m <= 3; ++m) {
    if (2 * m > records) break;
    records_.minus[m] = found[2 * (m - 1)];
    records_.plus[m] = found[2 * m - 1];
  }
}

bool Search::SolveCorrections() {
  const ObservationSet& set = c_.observations;
  ExtendedRowList& rows = c_.work.searchRows;
  NormalMatrix normal;
  ThreadPool& pool = c_.trials.pool();
  std::int16_t inUse[kMaxStored];
  const long n = ObservationsInUse(set, inUse);
  equations_ = n;
  if (pool.Threads() == 1 || n < TrialEvaluator::kSharedObservations) {
    for (long i = 0; i < n; ++i) AddSearchEquations(set, records_, inUse[i], i, rows);
    return SolveNormalExtended(rows, correction_, normal, 2 * n, k_);
  }
  // Many observations on several threads: the two rows of each observation
  // depend on it alone, so shares of them are made side by side; then each
  // entry of the normal matrix on or above the diagonal is summed on a
  // thread of its own, over all rows in their order, as SolveNormalExtended
  // sums it (the entries below are those above, as there).
  constexpr long kLeastShare = 32;
  const long shares = std::max(1L, std::min<long>(2 * pool.Threads(), n / kLeastShare));
  const long shareLength = (n + shares - 1) / shares;
  struct Entry {
    long i, j;
  };
  Entry entries[3 * (3 + 3) / 2];
  long entryCount = 0;
  for (long i = 1; i <= k_; ++i)
    for (long j = i; j <= k_ + 1; ++j) entries[entryCount++] = {i, j};
  std::atomic<long> sharesLeft{shares};
  pool.ForEach(shares + entryCount, [&](long task, int) {
    if (task < shares) {
      const long last = std::min(n, (task + 1) * shareLength);
      for (long i = task * shareLength; i < last; ++i)
        AddSearchEquations(set, records_, inUse[i], i, rows);
      sharesLeft.fetch_sub(1, std::memory_order_release);
      return;
    }
    WaitUntil([&] { return sharesLeft.load(std::memory_order_acquire) == 0; });
    const Entry& entry = entries[task - shares];
    normal[entry.i][entry.j] = NormalMatrixEntry(rows, 2 * n, entry.i, entry.j);
  });
  for (long i = 2; i <= k_; ++i)
    for (long j = 1; j < i; ++j) normal[i][j] = normal[j][i];
  return SolveFormedNormalExtended(normal, correction_, 2 * n, k_);
}

template <class Plan>
Extended Search::AlongStep(Extended lambda, Plan&& plan) {
  if (StepMeasures::Entry* known = measures_.Lookup(lambda)) {
    // Each time the search takes a measure it owes its console lines, as
    // each evaluation of the sequential search writes them.
    WriteKeplerMessages(known->messages);
    if (known->slot->stamp == known->stamp) known->slot->taken = true;
    return known->rms;
  }
  // The factor asked for, then as many of the planned trials not yet
  // solved as the threads solve at once.
  StepPlan planned;
  plan(planned);
  const long width = c_.trials.SpeculationWidth();
  Extended lambdas[TrialEvaluator::kMostSolved];
  TrialKey keys[TrialEvaluator::kMostSolved];
  long n = 0;
  lambdas[n] = lambda;
  keys[n++] = measures_.Along(free_, lambda, step_);
  long factors = n;
  for (long i = 0; i < planned.count && n < width; ++i) {
    const StepPlan::Item& item = planned.items[i];
    if (item.record) {
      if (c_.trials.Find(item.key) == nullptr) keys[n++] = item.key;
      continue;
    }
    const Extended l = item.lambda;
    bool repeated = measures_.Measured(l);
    for (long j = 0; j < factors && !repeated; ++j) repeated = SameBits(lambdas[j], l);
    if (repeated) continue;
    // The factors first, so that their indices match lambdas.
    for (long j = n; j > factors; --j) keys[j] = keys[j - 1];
    lambdas[factors] = l;
    keys[factors++] = measures_.Along(free_, l, step_);
    ++n;
  }
  SolvedTrial* solved[TrialEvaluator::kMostSolved];
  // The trials along the step are rejected by e and P alone when they can
  // be; the records of the next iteration are solved whatever they are.
  c_.trials.Solve(c_.observations, keys, n, factors, factors, solved);
  measures_.Reserve(factors);
  for (long i = 0; i < factors; ++i) measures_.Add(lambdas[i], solved[i]);
  return AlongStep(lambda);
}

// The factors the step-length reduction may take from lambda on, each with
// the pair of the tuning that follows when it is the last: lambda / 1.1 and
// lambda 1.03, then lambda / 10 and its pair, and so on, as the search
// forms them.
void PlanReduction(StepPlan& plan, Extended lambda) {
  plan.Add(lambda / kShrinkFactor);
  plan.Add(lambda * kGrowFactor);
  while (lambda > kSmallestLambda && plan.count + 3 <= StepMeasures::kMostPlanned) {
    lambda = lambda / 10;
    plan.Add(lambda);
    plan.Add(lambda / kShrinkFactor);
    plan.Add(lambda * kGrowFactor);
  }
}

bool Search::Iterate() {
  CountSearchIteration();
  SearchState& s = c_.state;
  CurrentOrbit& o = c_.orbit;
  Extended e = o.orbE;
  Extended T = o.orbT;
  Extended P = o.orbP;
  const Extended basePeriod = P;

  SolveRecords(e, T, P);
  if (!SolveCorrections()) {
    for (long m = 1; m <= k_; ++m) correction_[m] = 0;
  }
  history_.Record(correction_, k_);
  step_ = correction_;

  // The fit measure of (e, T, P) itself: the base record is that trial.
  const Extended rms0 = records_.base->rms;
  s.searchRms = rms0;
  measures_.Begin(e, T, P);
  Extended lambda = s.searchLambda;
  // With nothing to show that the step will be shortened or a restart
  // made, the next base trial is most likely the trial at lambda 1.03 (the
  // tuning's longer step); its records are solved with this batch.
  const bool foreseeable =
      rms0 < kRejectedFit && !(std::fabs(e - 1) < kRestartNearParabola);
  Extended rms1 = AlongStep(lambda, [&](StepPlan& plan) {
    const Extended l = std::fabs(lambda);
    plan.Add(l / kShrinkFactor);
    plan.Add(l * kGrowFactor);
    if (foreseeable && c_.trials.threads() > 3) {
      const TrialKey next = measures_.Along(free_, l * kGrowFactor, step_);
      TrialKey keys[2 * 3];
      const long records = SearchRecordKeys(free_, next.e, next.T, next.P, keys);
      for (long i = 0; i < records; ++i) plan.AddRecord(keys[i]);
    }
    PlanReduction(plan, l);
  });
  lambda = std::fabs(lambda);
  const Extended savedLambda = lambda;
  while (rms1 > rms0 && lambda > kSmallestLambda) {
    lambda = lambda / 10;
    rms1 = AlongStep(lambda, [&](StepPlan& plan) { PlanReduction(plan, lambda); });
  }
  const bool failed = lambda < kSmallestLambda;
  s.searchLambda = lambda;
  if (lambda < kSmallestLambda || std::fabs(e - 1) < kRestartNearParabola)
    RandomRestart(rms0, savedLambda);
  lambda = s.searchLambda;

  if (!failed) {
    // Both trials at the factor before either change.
    const Extended shorter = AlongStep(lambda / kShrinkFactor, [&](StepPlan& plan) {
      plan.Add(lambda * kGrowFactor);
    });
    const Extended longer = AlongStep(lambda * kGrowFactor);
    if (shorter < rms1 && shorter < rms0) lambda = lambda / kShrinkFactor;
    if (longer <= rms1 && longer < rms0) lambda = lambda * kGrowFactor;
  }
  s.searchLambda = lambda;

  bool converged = true;
  long m = 0;
  if (free_.e) e = e - lambda * correction_[++m];
  if (free_.T) T = T - lambda * correction_[++m];
  if (free_.P) P = P - lambda * correction_[++m];
  for (long i = 1; i <= k_; ++i)
    if (!(std::fabs(correction_[i]) < kConvergenceTolerance)) converged = false;
  o.orbE = e;
  o.orbT = T;
  o.orbP = P;
  s.searchIteration += 1;
  if (e < 0) s.searchIteration += 1;

  minutes_ = MinutesSince(c_.budget.runStartTime);
  if (ActiveConsole().IsScreen()) Show(rms0);
  PollKeyboard();

  const bool stop = std::fabs(e - 1) < kStopNearParabola || e > 1 ||
                    s.searchIteration > c_.budget.iterationLimit || lambda < kSmallestLambda ||
                    minutes_ > kSearchTimeLimitMinutes || basePeriod < kShortestPeriod;
  return !converged && !stop;
}

void Search::RandomRestart(Extended rms0, Extended savedLambda) {
  SolutionVector scale;
  for (long m = 1; m <= k_; ++m) scale[m] = history_.Scale(m);
  const Extended restartLambda = std::max(kStartLambda, savedLambda);
  TrialEvaluator& trials = c_.trials;
  // After the first 76 tries (all of which are made), batches the threads
  // measure at once; one at a time on one thread, so that no try is made
  // beyond the stop.
  const long laterBatch = trials.threads() == 1 ? 1 : 2 * trials.threads();
  TrialKey keys[kLargestRestartBatch];
  Extended rms[kLargestRestartBatch];
  long messages[kLargestRestartBatch];
  const RestartDraw draw = DrawRestartStepsInBatches(
      c_.random, scale, k_, step_, laterBatch, restartSteps_,
      [&](const SolutionVector* steps, long count, Extended* changes) {
        for (long i = 0; i < count; ++i) keys[i] = measures_.Along(free_, restartLambda, steps[i]);
        trials.Measure(c_.observations, keys, count, rms, messages);
        for (long i = 0; i < count; ++i) changes[i] = rms[i] - rms0;
      },
      [&](long i) { WriteKeplerMessages(messages[i]); });
  measures_.StepChanged();
  // Without an improvement the step keeps the last draw; c and the factor stay.
  if (!(draw.best < 0)) return;
  for (long m = 1; m <= k_; ++m) correction_[m] = scale[m] * draw.bestDraw[m];
  step_ = correction_;
  measures_.StepChanged();
  c_.state.searchLambda = GrowRestartFactor(restartLambda, draw.best, [&](Extended lambda) {
    // The doublings that may follow, up to the first beyond 1.
    return AlongStep(lambda, [&](StepPlan& plan) {
             Extended multiplier = lambda / restartLambda;
             while (!(restartLambda * multiplier > 1) && plan.count < StepMeasures::kMostPlanned) {
               multiplier = 2 * multiplier;
               plan.Add(restartLambda * multiplier);
             }
           }) -
           rms0;
  });
  ++restarts_;
}

void Search::Show(Extended rms0) {
  const CurrentOrbit& o = c_.orbit;
  SearchDisplay d;
  d.e = o.orbE;
  d.epochOfPeriastron = o.orbT + c_.observations.epochOrigin;
  d.P = o.orbP;
  d.free = free_;
  d.iteration = c_.state.searchIteration;
  d.equations = equations_;
  d.restarts = restarts_;
  d.rms = rms0;
  d.lambda = c_.state.searchLambda;
  d.minutes = minutes_;
  d.testCount = c_.state.testCount;
  block_.clear();
  AppendSearchBlock(block_, d);
  Console& console = ActiveConsole();
  console.MoveCursor(1, 1);
  console.Write(block_);
  console.Flush();
}

void Search::PollKeyboard() {
  Console& console = ActiveConsole();
  if (!console.KeyPressed()) return;
  if (console.ReadKey() == 'a') EndProgram();
}

}  // namespace

void SearchOrbit(SearchContext& context, bool rejectOutliers) {
  Search search(context, rejectOutliers);
  search.Run();
}
