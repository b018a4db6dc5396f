#pragma once

#include <vector>

#include "platform/extended.hpp"

// The ticks of a figure's axis: round values (1, 2 or 5 times a power of
// ten apart) that cover a range.
struct AxisTicks {
  Extended step = 0;            // between two ticks, > 0
  std::vector<Extended> values;  // increasing, each a whole multiple of step
  int decimals = 0;             // decimals a label needs to show step exactly
};

// Ticks for the range [low, high].
//   low, high  the range to cover, any order; equal values are widened to
//              a range of their own size about them (1 about 0)
//   wanted     about how many intervals the range should take, >= 1: the
//              step is the round one nearest range / wanted (by ratio)
// Returns the ticks inside [low, high] (at least two for any range: the
// step is taken no larger than the range). Non-finite bounds, and a
// range so narrow for its distance from zero that its ticks would lie
// more than 1e15 steps from it, give no ticks and step 0.
AxisTicks NiceTicks(Extended low, Extended high, int wanted);
