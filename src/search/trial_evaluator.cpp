#include "search/trial_evaluator.hpp"

#include <algorithm>
#include <cstring>

#include "geometry/kepler.hpp"
#include "geometry/orbit_plane_points.hpp"
#include "geometry/thiele_innes.hpp"

// The trials of one call of Solve, and how far each has got.
struct TrialEvaluator::Batch {
  long count = 0;
  long shares = 1;       // parts the observations of a trial are split into
  long shareLength = 0;  // observations of each part but the last
  SolvedTrial* slots[kMostSolved] = {};
  bool measured[kMostSolved] = {};
  std::atomic<long> pointsLeft[kMostSolved];
  std::atomic<bool> fitted[kMostSolved];
  std::atomic<long> positionsLeft[kMostSolved];
  std::atomic<long> messages[kMostSolved];
};

TrialEvaluator::TrialEvaluator(ThreadPool& pool)
    : pool_(pool),
      slots_(std::make_unique<std::array<SolvedTrial, kSlots>>()),
      batch_(std::make_unique<Batch>()) {
  for (int p = 0; p < pool_.Threads(); ++p) scratch_.push_back(std::make_unique<TrialOrbit>());
}

TrialEvaluator::~TrialEvaluator() = default;

void TrialEvaluator::UseObservations(const ObservationSet& set) {
  inUseCount_ = ObservationsInUse(set, inUse_);
  for (SolvedTrial& slot : *slots_) {
    slot.solved = false;
    slot.pinned = false;
    slot.taken = false;
  }
}

void TrialEvaluator::Refresh(const ObservationSet& set) {
  std::int16_t inUse[kMaxStored];
  const long n = ObservationsInUse(set, inUse);
  if (n != inUseCount_ || !std::equal(inUse, inUse + n, inUse_)) UseObservations(set);
}

long TrialEvaluator::SpeculationWidth() const {
  if (threads() == 1) return 1;
  // The three trials of the step factor.
  if (threads() <= 3) return 3;
  // With four threads or more the search foresees the next iteration's
  // records: all six go with the three of the step factor, even where that
  // leaves one trial for a second round (cheaper than a batch of its own in
  // the next iteration). With few observations and more threads, the first
  // shortening of the step and its pair as well.
  if (inUseCount_ >= kSharedObservations) return 9;
  return std::min<long>(std::max(9, threads()), 12);
}

SolvedTrial* TrialEvaluator::Find(const TrialKey& key, bool takenOnly) {
  for (SolvedTrial& slot : *slots_)
    if (slot.solved && (slot.taken || !takenOnly) && SameBits(slot.trial.e, key.e) &&
        SameBits(slot.trial.T, key.T) && SameBits(slot.trial.P, key.P))
      return &slot;
  return nullptr;
}

SolvedTrial* TrialEvaluator::Claim() {
  SolvedTrial* oldest = nullptr;
  for (SolvedTrial& slot : *slots_)
    if (!slot.pinned && (oldest == nullptr || slot.stamp < oldest->stamp)) oldest = &slot;
  // At most kMostSolved + a few pinned slots are wanted at once.
  oldest->stamp = ++clock_;
  oldest->solved = false;
  oldest->keplerMessages = 0;
  oldest->rms = kRejectedFit;
  oldest->taken = false;
  return oldest;
}

void TrialEvaluator::SolveWhole(const ObservationSet& set, long r, int) {
  SolvedTrial& s = *batch_->slots[r];
  TrialOrbit& t = s.trial;
  DeferredKeplerMessages messages;
  ComputeOrbitPlanePoints(set, t.e, t.T, t.P, inUse_, inUseCount_, t.points);
  t.fit = FitThieleInnes(set, t.points);
  for (long i = 0; i < inUseCount_; ++i) {
    const long j = inUse_[i];
    s.positions[j] = t.PositionAt(j);
  }
  if (batch_->measured[r]) s.rms = TrialRms(set, t, s.positions);
  s.keplerMessages = messages.count();
  s.solved = true;
}

void TrialEvaluator::SolvePoints(const ObservationSet& set, long r, long share) {
  Batch& b = *batch_;
  TrialOrbit& t = b.slots[r]->trial;
  const long first = share * b.shareLength;
  const long length = std::min(b.shareLength, inUseCount_ - first);
  DeferredKeplerMessages messages;
  ComputeOrbitPlanePoints(set, t.e, t.T, t.P, inUse_ + first, length, t.points);
  b.messages[r].fetch_add(messages.count(), std::memory_order_relaxed);
  b.pointsLeft[r].fetch_sub(1, std::memory_order_release);
}

void TrialEvaluator::SolveFit(const ObservationSet& set, long r) {
  Batch& b = *batch_;
  WaitUntil([&] { return b.pointsLeft[r].load(std::memory_order_acquire) == 0; });
  TrialOrbit& t = b.slots[r]->trial;
  t.fit = FitThieleInnes(set, t.points);
  b.fitted[r].store(true, std::memory_order_release);
}

void TrialEvaluator::SolvePositions(const ObservationSet&, long r, long share) {
  Batch& b = *batch_;
  WaitUntil([&] { return b.fitted[r].load(std::memory_order_acquire); });
  SolvedTrial& s = *b.slots[r];
  const long first = share * b.shareLength;
  const long last = std::min(first + b.shareLength, inUseCount_);
  for (long i = first; i < last; ++i) {
    const long j = inUse_[i];
    s.positions[j] = s.trial.PositionAt(j);
  }
  b.positionsLeft[r].fetch_sub(1, std::memory_order_release);
}

void TrialEvaluator::SolveRms(const ObservationSet& set, long r) {
  Batch& b = *batch_;
  WaitUntil([&] { return b.positionsLeft[r].load(std::memory_order_acquire) == 0; });
  SolvedTrial& s = *b.slots[r];
  if (b.measured[r]) s.rms = TrialRms(set, s.trial, s.positions);
  s.keplerMessages = b.messages[r].load(std::memory_order_relaxed);
  s.solved = true;
}

void TrialEvaluator::Solve(const ObservationSet& set, const TrialKey* keys, long count,
                           long guarded, long measured, SolvedTrial** out) {
  if (count > kMostSolved) StopOnIndexOutOfRange(count, 0, kMostSolved);
  // The observations in use, and the kept trials with them should they
  // have changed unannounced.
  Refresh(set);

  Batch& b = *batch_;
  b.count = 0;
  for (long i = 0; i < count; ++i) {
    SolvedTrial* slot = Claim();
    // Pinned until the batch is made, so that the claims after it do not
    // take it again.
    slot->pinned = true;
    slot->trial.e = keys[i].e;
    slot->trial.T = keys[i].T;
    slot->trial.P = keys[i].P;
    out[i] = slot;
    if (i < guarded && !TrialAdmitted(keys[i].e, keys[i].P)) continue;
    b.measured[b.count] = i < measured;
    b.slots[b.count++] = slot;
  }
  for (long i = 0; i < count; ++i) out[i]->pinned = false;

  const long trials = b.count;
  if (trials == 0) return;
  const long threads = pool_.Threads();
  // Shared observations pay when whole trials leave threads idle: fewer
  // trials than a full round for every thread.
  long shares = 1;
  if (threads > 1 && inUseCount_ >= kSharedObservations && trials % threads != 0 &&
      trials < 3 * threads) {
    const long wanted = (3 * threads + trials - 1) / trials;
    shares = std::max(1L, std::min(wanted, inUseCount_ / kLeastShare));
  }
  if (shares == 1) {
    pool_.ForEach(trials, [&](long r, int participant) { SolveWhole(set, r, participant); });
    return;
  }
  b.shares = shares;
  b.shareLength = (inUseCount_ + shares - 1) / shares;
  b.shares = (inUseCount_ + b.shareLength - 1) / b.shareLength;
  for (long r = 0; r < trials; ++r) {
    b.pointsLeft[r].store(b.shares, std::memory_order_relaxed);
    b.fitted[r].store(false, std::memory_order_relaxed);
    b.positionsLeft[r].store(b.shares, std::memory_order_relaxed);
    b.messages[r].store(0, std::memory_order_relaxed);
  }
  // The tasks in the order their steps depend on one another: the points of
  // every share of every trial, the fits, the positions of every share, the
  // fit measures. A task waits only for tasks before it.
  const long parts = trials * b.shares;
  pool_.ForEach(2 * parts + 2 * trials, [&](long task, int) {
    if (task < parts) {
      SolvePoints(set, task / b.shares, task % b.shares);
    } else if ((task -= parts) < trials) {
      SolveFit(set, task);
    } else if ((task -= trials) < parts) {
      SolvePositions(set, task / b.shares, task % b.shares);
    } else {
      SolveRms(set, task - parts);
    }
  });
}

void TrialEvaluator::Measure(const ObservationSet& set, const TrialKey* keys, long count,
                             Extended* rms, long* messages) {
  if (count > kMostMeasured) StopOnIndexOutOfRange(count, 0, kMostMeasured);
  Refresh(set);
  pool_.ForEach(count, [&](long i, int participant) {
    const TrialKey& key = keys[i];
    messages[i] = 0;
    if (!TrialAdmitted(key.e, key.P)) {
      rms[i] = kRejectedFit;
      return;
    }
    TrialOrbit& t = *scratch_[static_cast<std::size_t>(participant)];
    DeferredKeplerMessages deferred;
    t.e = key.e;
    t.T = key.T;
    t.P = key.P;
    ComputeOrbitPlanePoints(set, t.e, t.T, t.P, inUse_, inUseCount_, t.points);
    t.fit = FitThieleInnes(set, t.points);
    rms[i] = TrialRms(set, t);
    messages[i] = deferred.count();
  });
}
