#pragma once

#include <algorithm>

#include "numeric/constants.hpp"
#include "numeric/design_rows.hpp"
#include "numeric/random.hpp"

// Tries of a random restart: at least this many once a step has improved
// the fit, and never more than the most.
inline constexpr long kFewestRestartTries = 75;
inline constexpr long kMostRestartTries = 750;

struct RestartDraw {
  Extended best = kRejectedFit;  // best change of the fit measure (< 0: an improvement)
  long tries = 0;
  SolutionVector bestDraw;       // the uniform values u[m] in [-1, 1) of the best try
};

// Draws random steps step[m] = scale[m] u[m], u[m] = 2 r - 1 with a new value
// r of the generator for each free element m = 1 ... k in turn, and measures
// each with improvement(step) (the change of the fit measure it brings),
// until some step improved the fit and more than 75 tries were made, or
// more than 750 tries were made. Of equal changes the first drawn is kept.
// step holds the last draw afterwards.
template <class Improvement>
RestartDraw DrawRestartSteps(RandomGenerator& random, const SolutionVector& scale, long k,
                             SolutionVector& step, Improvement&& improvement) {
  RestartDraw r;
  SolutionVector draw;
  do {
    ++r.tries;
    for (long m = 1; m <= k; ++m) {
      draw[m] = 2 * random.Next() - 1;
      step[m] = scale[m] * draw[m];
    }
    const Extended d = improvement(step);
    if (d < r.best) {
      r.best = d;
      r.bestDraw = draw;
    }
  } while (!((r.best < 0 && r.tries > kFewestRestartTries) || r.tries > kMostRestartTries));
  return r;
}

// Tries measured at once by DrawRestartStepsInBatches: the first batch, and
// the most in any batch.
inline constexpr long kFirstRestartBatch = kFewestRestartTries + 1;
inline constexpr long kLargestRestartBatch = kFirstRestartBatch;

// DrawRestartSteps with the tries measured in batches, so that the tries of
// a batch can be measured side by side; the same tries, the same result, the
// same values drawn, the same `step` afterwards.
//   laterBatch    tries per batch after the first (1 ... kLargestRestartBatch);
//                 the first batch holds 76, the fewest a restart makes
//   steps         room for kLargestRestartBatch steps
//   measure(steps, count, changes)  changes[i] := improvement(steps[i]) for
//                 i = 0 ... count - 1, in any order
//   taken(i)      called in order for every try of the batch just measured
//                 that the restart takes (i from 0), before the next batch
// The values of a batch are drawn ahead on a copy of the generator; the
// tries are then taken in order under the stop rule, and the generator
// advanced by the values of the tries taken only, so that a later batch or
// a later draw starts where DrawRestartSteps would leave it. Tries measured
// beyond the stop are not taken (nor counted).
template <class Measure, class Taken>
RestartDraw DrawRestartStepsInBatches(RandomGenerator& random, const SolutionVector& scale,
                                      long k, SolutionVector& step, long laterBatch,
                                      SolutionVector* steps, Measure&& measure, Taken&& taken) {
  RestartDraw r;
  Extended changes[kLargestRestartBatch];
  SolutionVector draws[kLargestRestartBatch];
  long batch = kFirstRestartBatch;
  bool stop = false;
  while (!stop) {
    // At most the tries the rule may still allow.
    const long count = std::min(batch, kMostRestartTries + 1 - r.tries);
    RandomGenerator ahead = random;
    for (long i = 0; i < count; ++i)
      for (long m = 1; m <= k; ++m) {
        draws[i][m] = 2 * ahead.Next() - 1;
        steps[i][m] = scale[m] * draws[i][m];
      }
    measure(static_cast<const SolutionVector*>(steps), count, changes);
    for (long i = 0; i < count && !stop; ++i) {
      for (long m = 1; m <= k; ++m) random.Next();
      ++r.tries;
      taken(i);
      if (changes[i] < r.best) {
        r.best = changes[i];
        r.bestDraw = draws[i];
      }
      for (long m = 1; m <= k; ++m) step[m] = steps[i][m];
      stop = (r.best < 0 && r.tries > kFewestRestartTries) || r.tries > kMostRestartTries;
    }
    batch = laterBatch < 1 ? 1 : std::min(laterBatch, kLargestRestartBatch);
  }
  return r;
}

// The step factor for a restart step that improved the fit by `best` (< 0)
// at factor lambda: the multiplier mu doubles while the improvement
// improvementAt(lambda mu) grows and lambda mu stays at most 1; the factor
// returned is lambda times the last mu that still improved.
template <class ImprovementAt>
Extended GrowRestartFactor(Extended lambda, Extended best, ImprovementAt&& improvementAt) {
  Extended multiplier = 1;
  Extended current = best;
  Extended previous = 0;
  do {
    previous = current;
    multiplier = 2 * multiplier;
    current = improvementAt(lambda * multiplier);
  } while (!(current > previous || lambda * multiplier > 1));
  return lambda * (multiplier / 2);
}
