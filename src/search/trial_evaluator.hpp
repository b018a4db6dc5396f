#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "numeric/constants.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"
#include "platform/thread_pool.hpp"
#include "search/trial_rms.hpp"

// A trial orbit of the search: e, T (years from the epoch origin), P (years).
// (No default values: the arrays of them on the hot paths are not cleared.)
struct TrialKey {
  Extended e;
  Extended T;
  Extended P;
};

// A trial solved by the search and kept: its orbit-plane coordinates and
// fit, the model positions of the observations in use and its fit measure.
// In nearly every iteration the next base trial is one of the trials kept
// from the last (a trial of the step factor), to the bit, so that it is not
// solved again.
struct SolvedTrial {
  TrialOrbit trial;                 // e, T, P, the points and the fit
  ObsArray<SkyPosition> positions;  // trial.PositionAt(j) for every j in use
  Extended rms = kRejectedFit;      // TrialRms
  // False for a trial that TrialAdmitted rejects (rms 1e38, nothing
  // solved), and for a slot that holds no trial of the set in use.
  bool solved = false;
  // Console lines of failed Kepler solutions that solving it owes (see
  // DeferredKeplerMessages); written by the search when it takes the
  // result.
  long keplerMessages = 0;

  // The search took its result (a trial along the step it asked for, not
  // one solved on speculation only): only such a trial serves as the base
  // of the next iteration, as in the sequential search.
  bool taken = false;

  // Bookkeeping of the evaluator.
  std::uint64_t stamp = 0;
  bool pinned = false;
};

// Solves trial orbits of the search on the threads of a pool: several trials
// side by side, and for a pair of many observations the observations of one
// trial shared out as well. Every result is the one the trial gives when it
// is solved alone on one thread, to the bit: each Kepler solution, each
// position and each sum is made as it is made there, and sums over the
// observations are taken in their order. Nothing is allocated after
// construction.
class TrialEvaluator {
 public:
  // Most trials in one call of Solve, and in one of Measure.
  static constexpr long kMostSolved = 16;
  static constexpr long kMostMeasured = 96;
  // Kept trials: the records of an iteration and the trials of its step
  // factor, the candidates for the next base trial.
  static constexpr long kSlots = 24;
  // From this many observations in use on, the observations of a trial are
  // shared out between the threads when there are fewer trials than
  // threads to keep them busy; the least observations one share holds.
  static constexpr long kSharedObservations = 100;
  static constexpr long kLeastShare = 24;

  explicit TrialEvaluator(ThreadPool& pool);
  ~TrialEvaluator();
  TrialEvaluator(const TrialEvaluator&) = delete;
  TrialEvaluator& operator=(const TrialEvaluator&) = delete;

  ThreadPool& pool() { return pool_; }
  int threads() const { return pool_.Threads(); }

  // The observations in use of `set`, taken before trials are solved for
  // it and again after they change (an exclusion). Forgets every kept
  // trial.
  void UseObservations(const ObservationSet& set);
  long observationsInUse() const { return inUseCount_; }
  // UseObservations when the observations in use of `set` are not those
  // taken last.
  void Refresh(const ObservationSet& set);

  // How many trials a batch of the search's step factor is worth: 1 on one
  // thread (nothing on speculation); 3 (the step factor's) on two or three;
  // from four on 9 (and the six records of the next iteration), one per
  // thread up to 12 when few observations leave the threads idle otherwise.
  long SpeculationWidth() const;

  // The kept trial of exactly this (e, T, P), bit for bit, solved for the
  // observations in use (and taken by the search, with takenOnly), or
  // nullptr.
  SolvedTrial* Find(const TrialKey& key, bool takenOnly = false);
  // Keeps a slot from being reused by the next calls of Solve, or lets it go.
  void Pin(SolvedTrial* slot, bool pinned) {
    if (slot != nullptr) slot->pinned = pinned;
  }

  // Solves keys[0 ... count - 1] (count <= kMostSolved) into slots of their
  // own, out[i] for keys[i]: the points, the fit and the positions of the
  // observations in use. The least recently used slots that are not pinned
  // are taken.
  //   guarded   keys[0 ... guarded - 1] are solved only when TrialAdmitted
  //             admits them, otherwise rms 1e38 and solved false (the
  //             search's trials along a step); the others are solved
  //             whatever they are (the search's records)
  //   measured  keys[0 ... measured - 1] get their fit measure (TrialRms);
  //             the others keep rms 1e38 (records of the derivatives)
  void Solve(const ObservationSet& set, const TrialKey* keys, long count, long guarded,
             long measured, SolvedTrial** out);

  // Fit measures only: rms[i] = OrbitTrialRms of keys[i] (1e38, without
  // solving, for a trial TrialAdmitted rejects), messages[i] the Kepler
  // lines it owes. count <= kMostMeasured.
  void Measure(const ObservationSet& set, const TrialKey* keys, long count, Extended* rms,
               long* messages);

 private:
  struct Batch;
  void SolveWhole(const ObservationSet& set, long r, int participant);
  void SolvePoints(const ObservationSet& set, long r, long share);
  void SolveFit(const ObservationSet& set, long r);
  void SolvePositions(const ObservationSet& set, long r, long share);
  void SolveRms(const ObservationSet& set, long r);
  SolvedTrial* Claim();

  ThreadPool& pool_;
  std::unique_ptr<std::array<SolvedTrial, kSlots>> slots_;
  std::uint64_t clock_ = 0;
  // One scratch trial per participant, for Measure.
  std::vector<std::unique_ptr<TrialOrbit>> scratch_;
  std::int16_t inUse_[kMaxStored] = {};
  long inUseCount_ = 0;
  std::unique_ptr<Batch> batch_;
};
