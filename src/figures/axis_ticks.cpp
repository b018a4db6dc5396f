#include "figures/axis_ticks.hpp"

#include <algorithm>
#include <cmath>

namespace {

// A step of 1, 2 or 5 times a power of ten.
struct RoundStep {
  int mantissa = 0;  // index into kMantissas
  int power = 0;

  static constexpr Extended kMantissas[] = {1, 2, 5};
  Extended Value() const {
    return kMantissas[mantissa] * std::pow(10.0L, static_cast<Extended>(power));
  }
  void Up() {
    if (++mantissa == 3) mantissa = 0, ++power;
  }
  void Down() {
    if (--mantissa < 0) mantissa = 2, --power;
  }
};

// Whole multiples of the step from the first at or above low to the last at
// or below high, with a little slack for the rounding of the quotients.
long FirstMultiple(Extended low, Extended step) {
  return std::lround(std::ceil(low / step - 1e-9L));
}
long LastMultiple(Extended high, Extended step) {
  return std::lround(std::floor(high / step + 1e-9L));
}

}  // namespace

AxisTicks NiceTicks(Extended low, Extended high, int wanted) {
  AxisTicks ticks;
  if (!std::isfinite(low) || !std::isfinite(high)) return ticks;
  if (low > high) std::swap(low, high);
  if (low == high) {
    const Extended half = low == 0 ? 0.5L : std::fabs(low) / 2;
    low -= half;
    high += half;
  }
  const Extended rough = (high - low) / std::max(wanted, 1);
  // The round step nearest the rough one on a logarithmic scale.
  RoundStep step{0, static_cast<int>(std::floor(std::log10(rough))) - 1};
  while (step.Value() < rough * (1 - 1e-12L)) step.Up();
  RoundStep smaller = step;
  smaller.Down();
  if (rough / smaller.Value() < step.Value() / rough) step = smaller;
  while (LastMultiple(high, step.Value()) - FirstMultiple(low, step.Value()) < 1) step.Down();
  // Beyond this many steps from zero the multiples no longer count exactly.
  if (std::fabs(low) / step.Value() > 1e15L || std::fabs(high) / step.Value() > 1e15L)
    return ticks;
  ticks.step = step.Value();
  ticks.decimals = std::max(0, -step.power);
  // Counted by whole numbers, so that no rounding error accumulates from
  // one tick to the next.
  const long last = LastMultiple(high, ticks.step);
  for (long k = FirstMultiple(low, ticks.step); k <= last; ++k)
    ticks.values.push_back(static_cast<Extended>(k) * ticks.step);
  return ticks;
}
