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
// probability min(1, z^(d - 1) p(y) / p(x_j)). The walkers of a half move
// independently of each other, so they are shared out over the threads of a
// pool; the three numbers a move draws (the partner, z, the acceptance) are
// RandomUniform(seed, step, walker), so the chain is the same on any number
// of threads.

inline constexpr Extended kStretchScale = 2;

struct SamplerOptions {
  long steps = 0;          // stored steps per walker after the burn-in, >= 1
  long burn = 0;           // steps per walker discarded first, >= 0
  std::uint64_t seed = 0;
  int threads = 1;         // >= 1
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
SamplerChain RunEnsembleSampler(const LogDensity& density, const std::vector<ParameterVector>& start,
                                const SamplerOptions& options);

// Coordinate k of step s, walker w.
inline double ChainValue(const SamplerChain& chain, long step, int walker, int k) {
  return chain.samples[static_cast<std::size_t>((step * chain.walkers + walker) * chain.dimension +
                                                k)];
}
