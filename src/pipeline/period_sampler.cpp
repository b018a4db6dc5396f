#include "pipeline/period_sampler.hpp"

#include <cmath>

Extended SampleTrialPeriod(RandomGenerator& random) {
  return TrialPeriodForVariate(random.Next());
}

Extended TrialPeriodForVariate(Extended r) {
  const Extended u = r * kPeriodQuantileScale;
  // Powers of u by repeated multiplication, terms added from the constant
  // term upward.
  Extended sum = 0;
  Extended power = 1;
  for (Extended c : periodLogPolynomial) {
    sum += power * c;
    power *= u;
  }
  return std::exp(sum);
}
