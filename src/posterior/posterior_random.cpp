/*
 * Computes random numbers purely from their coordinates, with no state kept between calls.
 */
#include "posterior/posterior_random.hpp"

#include <cmath>

#include "numeric/constants.hpp"

namespace {

std::uint64_t Mix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

std::uint64_t RandomBits(const PosteriorDraw& at, std::uint64_t draw) {
  // Each coordinate enters the already mixed hash of those before it, so step 1 of walker 2 and
  // step 2 of walker 1 hash differently.
  std::uint64_t h = Mix(at.seed);
  h = Mix(h ^ static_cast<std::uint64_t>(at.stream));
  h = Mix(h ^ at.step);
  h = Mix(h ^ at.walker);
  return Mix(h ^ draw);
}

Extended RandomUniform(const PosteriorDraw& at, std::uint64_t draw) {
  return static_cast<Extended>(RandomBits(at, draw)) * 0x1p-64L;
}

Extended RandomNormal(const PosteriorDraw& at, std::uint64_t m) {
  // Normal m = 3 uses uniforms 6 and 7; drawing those numbers again from the same `at` would
  // correlate with it.
  const Extended u1 = RandomUniform(at, 2 * m);
  const Extended u2 = RandomUniform(at, 2 * m + 1);
  return std::sqrt(-2 * std::log(1 - u1)) * std::cos(2 * kPi * u2);
}
