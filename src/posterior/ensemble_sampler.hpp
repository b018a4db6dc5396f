#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "posterior/log_density.hpp"
#include "posterior/orbit_parameters.hpp"

// An affine-invariant ensemble sampler with stretch moves. The walkers are
// split into two halves; each half moves in turn, every walker j of it to
//   y = x_c + z (x_j - x_c),   z = ((A - 1) u + 1)^2 / A,  A = 2,
// with x_c a walker of the other half chosen uniformly, accepted with
// probability min(1, z^(d - 1) p(y) / p(x_j)); a share of the moves are
// differential-evolution moves instead (below). The walkers of a half move
// independently of each other, so they are shared out over the threads of a
// pool; the numbers a move draws (its kind, the partners, z, the
// acceptance) are RandomUniform(seed, step, walker), so the chain is the
// same on any number of threads.

inline constexpr Extended kStretchScale = 2;
// Differential-evolution moves: y = x_j + gamma (x_a - x_b), with x_a, x_b
// two walkers of the other half, gamma = 2.38 / sqrt(2 d), or 1 in a share
// kModeJumpShare of them; the proposal is symmetric, accepted with
// probability min(1, p(y) / p(x_j)). Affine-invariant as well; they help
// where the posterior is curved or split (short arcs).
inline constexpr Extended kDifferentialScale = 2.38L;
inline constexpr Extended kModeJumpShare = 0.1L;

struct SamplerOptions {
  long steps = 0;  // stored steps per walker after the burn-in, >= 1
  long burn = 0;   // steps per walker discarded first, >= 0
  std::uint64_t seed = 0;
  int threads = 1;  // >= 1
  // The share of the moves that are differential-evolution moves, the
  // others stretch moves; 0 ... 1.
  double differentialShare = 0;
  // Called on the calling thread after each step with the steps done and
  // the total (burn + steps); may be empty.
  std::function<void(long done, long total)> progress;
};

// The stored chain.
struct SamplerChain {
  int dimension = 0;
  int walkers = 0;
  long steps = 0;
  // Step s, walker w, coordinate k at ((s * walkers) + w) * dimension + k,
  // as doubles (far finer than any interval drawn from them).
  std::vector<double> samples;
  // ln density of step s, walker w at s * walkers + w.
  std::vector<double> logDensity;
  // Of the stored steps.
  long accepted = 0;
  long proposed = 0;
  // The walker positions after the last step, and their ln densities.
  std::vector<ParameterVector> last;
  // The highest ln density met at any step, burn-in included, and where.
  Extended bestLogDensity = 0;
  ParameterVector best{};
};

// Runs the sampler.
//   density  the target; Dimension() = d
//   start    the walkers' first positions, an even number >= 2 d of them,
//            each with a finite ln density
//   options  as above
// Returns the chain of options.steps steps after options.burn.
SamplerChain RunEnsembleSampler(const LogDensity& density,
                                const std::vector<ParameterVector>& start,
                                const SamplerOptions& options);

// Coordinate k of step s, walker w.
inline double ChainValue(const SamplerChain& chain, long step, int walker, int k) {
  return chain
      .samples[static_cast<std::size_t>((step * chain.walkers + walker) * chain.dimension + k)];
}
