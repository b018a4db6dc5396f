/*
 * Keeps a fixed set of solved trials, reuses the unpinned slot with the lowest stamp, and finds a
 * trial again by the exact bits of its elements.
 */
#include "search/solved_trials.hpp"

#include <cstring>

bool SameBits(Extended a, Extended b) {
  static_assert(sizeof(Extended) >= 10);
  // Only 10 bytes hold the number; padding after them may differ between equal values.
  return std::memcmp(&a, &b, 10) == 0;
}

SolvedTrial& SolvedTrials::Claim() {
  SolvedTrial* oldest = nullptr;
  for (SolvedTrial& slot : slots_)
    if (!slot.pinned && (oldest == nullptr || slot.stamp < oldest->stamp)) oldest = &slot;
  // Fewer pinned slots than slots are ever asked for, so one is free.
  oldest->solved = false;
  Touch(*oldest);
  return *oldest;
}

const SolvedTrial* SolvedTrials::Find(Extended e, Extended T, Extended P) const {
  for (const SolvedTrial& slot : slots_)
    if (slot.solved && SameBits(slot.trial.e, e) && SameBits(slot.trial.T, T) &&
        SameBits(slot.trial.P, P))
      return &slot;
  return nullptr;
}

// Stamps stay, so the order of reuse carries on.
void SolvedTrials::Clear() {
  for (SolvedTrial& slot : slots_) {
    slot.solved = false;
    slot.pinned = false;
  }
}
