/*
 * Draws repeatable random numbers for one data set, fixed by a seed and an index. Index and Normal
 * both draw through Uniform and advance the same engine, so the order of calls decides what each
 * one returns.
 */
#include "errors/data_set_random.hpp"

#include <cmath>

#include "numeric/constants.hpp"

namespace {

std::seed_seq SeedSequence(std::uint64_t seed, std::uint64_t index) {
  // std::seed_seq keeps 32 bits of each value, hence the halves.
  return std::seed_seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                       static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index >> 32)};
}

}  // namespace

DataSetRandom::DataSetRandom(std::uint64_t seed, std::uint64_t index) {
  std::seed_seq sequence = SeedSequence(seed, index);
  engine_.seed(sequence);
}

Extended DataSetRandom::Uniform() {
  // 2^-64: the 64-bit significand holds every draw exactly.
  return static_cast<Extended>(engine_()) * 5.42101086242752217003726400434970855712890625e-20L;
}

long DataSetRandom::Index(long count) {
  const long k = static_cast<long>(Uniform() * count);
  // Keeps the index in range should the product round up to count.
  return k < count ? k : count - 1;
}

Extended DataSetRandom::Normal() {
  const Extended u1 = Uniform();
  const Extended u2 = Uniform();
  // 1 - u1 lies in (0, 1], so the logarithm stays finite even for a draw of 0.
  return std::sqrt(-2 * std::log(1 - u1)) * std::cos(kTwoPi * u2);
}
