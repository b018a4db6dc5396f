// Cost of Kepler's equation, the innermost routine of the orbit search: time
// per call and Newton steps per call for a spread of eccentricities, with
// mean anomalies spread evenly over the circle.
#include <benchmark/benchmark.h>

#include <array>

#include "geometry/kepler.hpp"
#include "numeric/constants.hpp"

namespace {

inline constexpr int kAnomalies = 1024;

// Mean anomalies spread evenly over [-pi, pi), offset from the symmetric
// points, optionally moved out by whole turns to make the reduction work.
std::array<Extended, kAnomalies> MeanAnomalies(long turns) {
  std::array<Extended, kAnomalies> m{};
  for (int i = 0; i < kAnomalies; ++i) {
    const Extended base = -kPi + kTwoPi * (i + 0.5L) / kAnomalies;
    m[i] = base + kTwoPi * static_cast<Extended>((i % (2 * turns + 1)) - turns);
  }
  return m;
}

void Measure(benchmark::State& state, long turns) {
  const Extended e = static_cast<Extended>(state.range(0)) / 1000;
  const std::array<Extended, kAnomalies> m = MeanAnomalies(turns);
  long steps = 0;
  for (Extended anomaly : m) steps += SolveKeplerDetailed(anomaly, e).newtonSteps;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SolveKepler(m[i], e));
    i = (i + 1) & (kAnomalies - 1);
  }
  state.counters["steps/call"] = static_cast<double>(steps) / kAnomalies;
  state.SetItemsProcessed(state.iterations());
}

// M within one turn: the reduction makes at most one step.
void BM_SolveKepler(benchmark::State& state) { Measure(state, 0); }
BENCHMARK(BM_SolveKepler)
    ->ArgName("e_x1000")
    ->Arg(0)
    ->Arg(300)
    ->Arg(500)
    ->Arg(600)
    ->Arg(700)
    ->Arg(800)
    ->Arg(899)
    ->Arg(900)
    ->Arg(990);

// The same anomalies solved together, four side by side (SolveKeplerSeveral,
// as the orbit-plane coordinates of a trial are made): time per solution.
void BM_SolveKeplerSeveral(benchmark::State& state) {
  const Extended e = static_cast<Extended>(state.range(0)) / 1000;
  const std::array<Extended, kAnomalies> m = MeanAnomalies(0);
  std::array<Extended, kAnomalies> anomalies{};
  for (auto _ : state) {
    SolveKeplerSeveral(m.data(), anomalies.data(), kAnomalies, e);
    benchmark::DoNotOptimize(anomalies.data());
  }
  state.SetItemsProcessed(state.iterations() * kAnomalies);
}
BENCHMARK(BM_SolveKeplerSeveral)->ArgName("e_x1000")->Arg(300)->Arg(500)->Arg(700)->Arg(900);

// M up to 20 turns away, as for epochs decades from periastron of a short
// period: the reduction subtracts 2 pi up to 20 times.
void BM_SolveKeplerManyTurns(benchmark::State& state) { Measure(state, 20); }
BENCHMARK(BM_SolveKeplerManyTurns)->ArgName("e_x1000")->Arg(300)->Arg(900);

}  // namespace
