#include "posterior/ensemble_sampler.hpp"

#include <cmath>

#include "platform/thread_pool.hpp"
#include "posterior/posterior_random.hpp"

namespace {

struct WalkerState {
  ParameterVector position{};
  Extended logDensity = 0;
};

// Moves walker `walker` of the half starting at `first` (the other half
// starting at `partnerFirst`, both `half` walkers long); returns whether the
// move was accepted. The draws of a move: 0 the kind of move, 1 and 2 the
// partners, 3 the stretch or the jump, 4 the acceptance.
bool MoveWalker(const LogDensity& density, std::vector<WalkerState>& walkers, int walker,
                int partnerFirst, int half, const PosteriorDraw& draw, double differentialShare) {
  const int d = density.Dimension();
  WalkerState& self = walkers[static_cast<std::size_t>(walker)];
  ParameterVector proposal = self.position;
  Extended logJacobian = 0;
  if (RandomUniform(draw, 0) < differentialShare) {
    // Two distinct walkers of the other half: the second of the others.
    const auto firstOffset = static_cast<int>(RandomUniform(draw, 1) * half);
    auto secondOffset = static_cast<int>(RandomUniform(draw, 2) * (half - 1));
    if (secondOffset >= firstOffset) ++secondOffset;
    const WalkerState& a = walkers[static_cast<std::size_t>(partnerFirst + firstOffset)];
    const WalkerState& b = walkers[static_cast<std::size_t>(partnerFirst + secondOffset)];
    // Mostly the step of the ensemble's spread, now and then the whole
    // difference, which jumps between separate modes.
    const Extended gamma = RandomUniform(draw, 3) < kModeJumpShare
                               ? 1
                               : kDifferentialScale / std::sqrt(static_cast<Extended>(2 * d));
    for (int k = 0; k < d; ++k) proposal[k] += gamma * (a.position[k] - b.position[k]);
  } else {
    const auto offset = static_cast<int>(RandomUniform(draw, 1) * half);
    const WalkerState& c = walkers[static_cast<std::size_t>(partnerFirst + offset)];
    const Extended u = RandomUniform(draw, 3);
    const Extended z =
        ((kStretchScale - 1) * u + 1) * ((kStretchScale - 1) * u + 1) / kStretchScale;
    for (int k = 0; k < d; ++k)
      proposal[k] = c.position[k] + z * (self.position[k] - c.position[k]);
    logJacobian = (d - 1) * std::log(z);
  }
  const Extended logProposal = density.LogDensityAt(proposal);
  const Extended logAccept = logJacobian + logProposal - self.logDensity;
  // ln(1 - u) with u in [0, 1) is finite, so -infinity is always refused.
  if (!(std::log(1 - RandomUniform(draw, 4)) < logAccept)) return false;
  self.position = proposal;
  self.logDensity = logProposal;
  return true;
}

}  // namespace

SamplerChain RunEnsembleSampler(const LogDensity& density,
                                const std::vector<ParameterVector>& start,
                                const SamplerOptions& options) {
  const int d = density.Dimension();
  const int count = static_cast<int>(start.size());
  const int half = count / 2;
  SamplerChain chain;
  chain.dimension = d;
  chain.walkers = count;
  chain.steps = options.steps;
  chain.samples.resize(static_cast<std::size_t>(options.steps * count * d));
  chain.logDensity.resize(static_cast<std::size_t>(options.steps * count));

  std::vector<WalkerState> walkers(static_cast<std::size_t>(count));
  for (int w = 0; w < count; ++w) {
    walkers[static_cast<std::size_t>(w)].position = start[static_cast<std::size_t>(w)];
    walkers[static_cast<std::size_t>(w)].logDensity =
        density.LogDensityAt(start[static_cast<std::size_t>(w)]);
  }
  chain.best = walkers[0].position;
  chain.bestLogDensity = walkers[0].logDensity;
  // One flag per walker, written by the task that moves it.
  std::vector<char> accepted(static_cast<std::size_t>(count), 0);
  ThreadPool pool(std::max(1, std::min(options.threads, half)));

  const long total = options.burn + options.steps;
  for (long step = 0; step < total; ++step) {
    for (int h = 0; h < 2; ++h) {
      const int first = h * half;
      const int partnerFirst = (1 - h) * half;
      pool.ForEach(half, [&](long index, int) {
        const int w = first + static_cast<int>(index);
        const PosteriorDraw draw{options.seed, PosteriorStream::kMove,
                                 static_cast<std::uint64_t>(step), static_cast<std::uint64_t>(w)};
        accepted[static_cast<std::size_t>(w)] =
            MoveWalker(density, walkers, w, partnerFirst, half, draw, options.differentialShare)
                ? 1
                : 0;
      });
    }
    // In walker order, so that the best of equal densities is the same
    // whatever the threads.
    for (int w = 0; w < count; ++w) {
      const WalkerState& s = walkers[static_cast<std::size_t>(w)];
      if (s.logDensity > chain.bestLogDensity) {
        chain.bestLogDensity = s.logDensity;
        chain.best = s.position;
      }
    }
    if (step >= options.burn) {
      const long stored = step - options.burn;
      for (int w = 0; w < count; ++w) {
        const WalkerState& s = walkers[static_cast<std::size_t>(w)];
        for (int k = 0; k < d; ++k)
          chain.samples[static_cast<std::size_t>((stored * count + w) * d + k)] =
              static_cast<double>(s.position[k]);
        chain.logDensity[static_cast<std::size_t>(stored * count + w)] =
            static_cast<double>(s.logDensity);
        chain.accepted += accepted[static_cast<std::size_t>(w)];
      }
      chain.proposed += count;
    }
    if (options.progress) options.progress(step + 1, total);
  }
  for (const WalkerState& s : walkers) chain.last.push_back(s.position);
  return chain;
}
