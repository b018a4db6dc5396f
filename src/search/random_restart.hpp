#pragma once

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
