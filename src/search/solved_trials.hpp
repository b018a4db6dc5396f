#pragma once

#include <array>
#include <cstdint>

#include "platform/extended.hpp"
#include "search/trial_rms.hpp"

// A trial orbit solved by the search, with its fit measure.
struct SolvedTrial {
  TrialOrbit trial;
  Extended rms = 0;     // TrialRms of the trial
  bool solved = false;  // trial and rms hold a solved trial
  bool pinned = false;  // not to be claimed for another trial
  std::uint64_t stamp = 0;
};

// The trials the search solved last (those of the step factor, the best try
// of a random restart and the growth of its factor). In nearly every
// iteration the next base trial is one of them, to the bit, so its records
// and fit measure are taken from here instead of being solved again.
class SolvedTrials {
 public:
  static constexpr int kSlots = 6;

  // The least recently claimed or touched slot that is not pinned, marked
  // unsolved and most recent.
  SolvedTrial& Claim();
  // Marks a slot most recent.
  void Touch(SolvedTrial& slot) { slot.stamp = ++clock_; }
  // The solved trial of exactly this (e, T, P), bit for bit, or nullptr.
  const SolvedTrial* Find(Extended e, Extended T, Extended P) const;
  // Forgets every trial: when the observations in use change (an
  // exclusion) or a new search begins.
  void Clear();

 private:
  std::array<SolvedTrial, kSlots> slots_;
  std::uint64_t clock_ = 0;
};

// True when two extended reals have the same 80 bits (so -0 and +0 differ,
// and a NaN equals itself).
bool SameBits(Extended a, Extended b);
