#pragma once

#include <cstdint>

#include "platform/extended.hpp"

// The program's one source of random numbers: a 32-bit linear congruential
// generator, seed <- seed * 134775813 + 1 (mod 2^32). Its seed is 0 at
// start and is never set from the clock or anything else, so two runs on the
// same input draw the same sequence.
class RandomGenerator {
 public:
  // Advances the seed, then returns (the seed read as a signed 32-bit
  // integer + 2^31) / 2^32: a value uniform in [0, 1). The first value from
  // seed 0 is (1 + 2^31) / 2^32.
  Extended Next() {
    seed_ = seed_ * 134775813u + 1u;
    ++draws_;
    return (static_cast<Extended>(static_cast<std::int32_t>(seed_)) + 2147483648.0L) /
           4294967296.0L;
  }
  std::uint32_t seed() const { return seed_; }
  // Values drawn so far, so a test can check how many a routine consumes.
  std::uint64_t draws() const { return draws_; }

 private:
  std::uint32_t seed_ = 0;
  std::uint64_t draws_ = 0;
};
