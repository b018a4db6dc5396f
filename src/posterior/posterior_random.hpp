#pragma once

#include <cstdint>

#include "platform/extended.hpp"

// The random numbers of the posterior sampler, counter-based: each value is
// a hash of (seed, step, walker, draw), so that a walker's move at a step
// draws the same numbers on any number of threads and in any order. The hash
// is the 64-bit finaliser of the splitmix generator applied in turn to each
// coordinate, which spreads every input bit over every output bit.

// Which part of a run draws: the start of the walkers or the moves.
enum class PosteriorStream : std::uint64_t { kStart = 1, kMove = 2, kPosteriorOrbits = 3 };

struct PosteriorDraw {
  std::uint64_t seed = 0;
  PosteriorStream stream = PosteriorStream::kMove;
  std::uint64_t step = 0;    // step of the chain (or attempt of a start)
  std::uint64_t walker = 0;  // walker index
};

// 64 random bits for draw number `draw` (0, 1, ...) of `at`.
std::uint64_t RandomBits(const PosteriorDraw& at, std::uint64_t draw);

// Uniform in [0, 1): the 64 bits times 2^-64 (exact in extended precision).
Extended RandomUniform(const PosteriorDraw& at, std::uint64_t draw);

// Standard normal by the Box-Muller transform of draws 2 m and 2 m + 1:
// sqrt(-2 ln(1 - u1)) cos(2 pi u2), never infinite (1 - u1 > 0).
Extended RandomNormal(const PosteriorDraw& at, std::uint64_t m);
