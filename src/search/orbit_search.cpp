#include "search/orbit_search.hpp"

#include <algorithm>
#include <cmath>
#include <string>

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
#include "search/solved_trials.hpp"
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

long ObservationsInUse(const ObservationSet& set) {
  long n = 0;
  for (long j = 1; j <= set.obsCount; ++j)
    if (set.obsExcluded[j] == 0) ++n;
  return n;
}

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
  void RandomRestart(Extended rms0, Extended savedLambda, Extended e, Extended T, Extended P);
  // The fit measure at lambda along the step, the trial kept among the
  // solved ones; `slot` is set to where it went.
  Extended AlongStep(Extended lambda, const SolutionVector& step, Extended e, Extended T,
                     Extended P, SolvedTrial** slot = nullptr);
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
  // derivatives, and the trials of the step factor and the restarts looked
  // at last, among which the next base trial nearly always is.
  SearchRecords records_;
  SolvedTrials solved_;
};

Extended Search::AlongStep(Extended lambda, const SolutionVector& step, Extended e, Extended T,
                           Extended P, SolvedTrial** slot) {
  long m = 0;
  if (free_.e) e = e - lambda * step[++m];
  if (free_.T) T = T - lambda * step[++m];
  if (free_.P) P = P - lambda * step[++m];
  SolvedTrial& s = solved_.Claim();
  if (slot != nullptr) *slot = &s;
  // A trial rejected by its e and P alone is not solved (OrbitTrialRms).
  if (!TrialAdmitted(e, P)) return kRejectedFit;
  MakeSearchRecord(c_.observations, e, T, P, s.trial);
  s.rms = TrialRms(c_.observations, s.trial);
  s.solved = true;
  return s.rms;
}

void Search::Run() {
  Console& console = ActiveConsole();
  console.ClearScreen();
  SearchState& s = c_.state;
  s.searchLambda = kStartLambda;
  s.searchIteration = 0;
  if (ObservationsInUse(c_.observations) < kFewestObservationsInUse || k_ == 0) {
    s.searchRms = kRejectedFit;
    return;
  }
  Extended lastRms = 0;
  bool outlierFound = false;
  solved_.Clear();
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
        solved_.Clear();
        s.searchLambda = kStartLambda;
      }
    }
  } while (outlierFound && minutes_ <= kSearchTimeLimitMinutes &&
           ObservationsInUse(c_.observations) >= kFewestObservationsInUse);
  if (!console.IsScreen()) {
    // A log gets the final state once instead of every iteration.
    block_.clear();
    Show(lastRms);
  }
}

bool Search::Iterate() {
  CountSearchIteration();
  const ObservationSet& set = c_.observations;
  WorkAreas& work = c_.work;
  SearchState& s = c_.state;
  CurrentOrbit& o = c_.orbit;
  Extended e = o.orbE;
  Extended T = o.orbT;
  Extended P = o.orbP;
  const Extended basePeriod = P;

  // The base trial is nearly always one solved in the last iteration.
  const SolvedTrial* solvedBase = solved_.Find(e, T, P);
  MakeSearchRecords(set, free_, e, T, P, solvedBase != nullptr ? &solvedBase->trial : nullptr,
                    records_);
  long n = 0;
  for (long j = 1; j <= set.obsCount; ++j)
    if (set.obsExcluded[j] == 0) n = AddSearchEquations(set, records_, j, n, work.searchRows);
  equations_ = n;
  NormalMatrix normal;
  if (!SolveNormalExtended(work.searchRows, correction_, normal, 2 * n, k_)) {
    for (long m = 1; m <= k_; ++m) correction_[m] = 0;
  }
  history_.Record(correction_, k_);
  step_ = correction_;

  // The fit measure of (e, T, P) itself: the base record is that trial.
  const Extended rms0 = solvedBase != nullptr ? solvedBase->rms : TrialRms(set, *records_.base);
  s.searchRms = rms0;
  Extended lambda = s.searchLambda;
  Extended rms1 = AlongStep(lambda, step_, e, T, P);
  lambda = std::fabs(lambda);
  const Extended savedLambda = lambda;
  while (rms1 > rms0 && lambda > kSmallestLambda) {
    lambda = lambda / 10;
    rms1 = AlongStep(lambda, step_, e, T, P);
  }
  const bool failed = lambda < kSmallestLambda;
  s.searchLambda = lambda;
  if (lambda < kSmallestLambda || std::fabs(e - 1) < kRestartNearParabola)
    RandomRestart(rms0, savedLambda, e, T, P);
  lambda = s.searchLambda;

  if (!failed) {
    // Both trials at the factor before either change.
    const Extended shorter = AlongStep(lambda / kShrinkFactor, step_, e, T, P);
    const Extended longer = AlongStep(lambda * kGrowFactor, step_, e, T, P);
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

void Search::RandomRestart(Extended rms0, Extended savedLambda, Extended e, Extended T,
                           Extended P) {
  SolutionVector scale;
  for (long m = 1; m <= k_; ++m) scale[m] = history_.Scale(m);
  const Extended restartLambda = std::max(kStartLambda, savedLambda);
  // The best try is kept (pinned) among the solved trials, as DrawRestartSteps
  // chooses it: the first of the smallest changes.
  SolvedTrial* bestTry = nullptr;
  Extended bestChange = kRejectedFit;
  const RestartDraw draw =
      DrawRestartSteps(c_.random, scale, k_, step_, [&](const SolutionVector& step) {
        SolvedTrial* slot = nullptr;
        const Extended change = AlongStep(restartLambda, step, e, T, P, &slot) - rms0;
        if (change < bestChange) {
          bestChange = change;
          if (bestTry != nullptr) bestTry->pinned = false;
          bestTry = slot;
          bestTry->pinned = true;
        }
        return change;
      });
  if (bestTry != nullptr) {
    bestTry->pinned = false;
    solved_.Touch(*bestTry);
  }
  // Without an improvement the step keeps the last draw; c and the factor stay.
  if (!(draw.best < 0)) return;
  for (long m = 1; m <= k_; ++m) correction_[m] = scale[m] * draw.bestDraw[m];
  step_ = correction_;
  c_.state.searchLambda = GrowRestartFactor(restartLambda, draw.best, [&](Extended lambda) {
    return AlongStep(lambda, step_, e, T, P) - rms0;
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
