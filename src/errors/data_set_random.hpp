#pragma once

#include <cstdint>
#include <random>

#include "platform/extended.hpp"

// The random numbers of one synthetic data set of a Monte Carlo run: a
// 64-bit Mersenne Twister seeded through std::seed_seq from the run's seed
// S and the data set's index k, so that every data set draws the same
// numbers whatever thread makes it and in whatever order. Every value is
// made from the generator's bits by the formulas below, never by the
// standard library's distributions (whose algorithms differ between
// libraries).
class DataSetRandom {
 public:
  DataSetRandom(std::uint64_t seed, std::uint64_t index);

  // Uniform in [0, 1): the 64 bits of one draw times 2^-64 (exact in
  // extended precision).
  Extended Uniform();
  // An index uniform in 0 ... count - 1 (count >= 1): floor(Uniform() count).
  long Index(long count);
  // Standard normal by the Box-Muller transform of two uniform values,
  // sqrt(-2 ln(1 - u1)) cos(2 pi u2); one value per two draws.
  Extended Normal();

 private:
  std::mt19937_64 engine_;
};
