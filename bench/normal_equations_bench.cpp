// Cost of the least-squares solvers: the unpivoted single-precision solver
// with two unknowns, as the Thiele-Innes fit calls it twice per trial orbit,
// and the pivoted extended solver with three, as each iteration of the
// orbit search calls it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "numeric/normal_equations.hpp"

namespace {

// Values in [-1, 1) from a fixed 32-bit linear congruential sequence.
struct Sequence {
  std::uint32_t seed = 0;
  Extended Next() {
    seed = seed * 134775813u + 1;
    return static_cast<Extended>(static_cast<std::int32_t>(seed)) / 2147483648.0L;
  }
};

void BM_SolveNormalSingle(benchmark::State& state) {
  const long m = state.range(0);
  auto rows = std::make_unique<SingleDesignBlock>();
  Sequence sequence;
  for (long k = 1; k <= m; ++k)
    for (long c = 1; c <= 3; ++c) (*rows)[k][c] = static_cast<float>(sequence.Next());
  SolutionVector x;
  NormalMatrix normal;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SolveNormalSingle(*rows, x, normal, m, 2));
    benchmark::DoNotOptimize(x[1]);
  }
}
BENCHMARK(BM_SolveNormalSingle)->ArgName("rows")->Arg(20)->Arg(100);

void BM_SolveAndErrorsSingle(benchmark::State& state) {
  const long m = state.range(0);
  auto rows = std::make_unique<SingleDesignBlock>();
  Sequence sequence;
  for (long k = 1; k <= m; ++k)
    for (long c = 1; c <= 3; ++c) (*rows)[k][c] = static_cast<float>(sequence.Next());
  SolutionVector x;
  NormalMatrix normal;
  ErrorVector err;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SolveNormalSingle(*rows, x, normal, m, 2));
    benchmark::DoNotOptimize(FitErrorsSingle(*rows, normal, x, err, 2, m));
    benchmark::DoNotOptimize(err[3]);
  }
}
BENCHMARK(BM_SolveAndErrorsSingle)->ArgName("rows")->Arg(20)->Arg(100);

void BM_SolveNormalExtended(benchmark::State& state) {
  const long m = state.range(0);
  auto rows = std::make_unique<ExtendedRowList>();
  Sequence sequence;
  for (long k = 1; k <= m; ++k)
    for (long c = 1; c <= 4; ++c) (*rows)[k][c] = sequence.Next();
  SolutionVector x;
  NormalMatrix normal;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SolveNormalExtended(*rows, x, normal, m, 3));
    benchmark::DoNotOptimize(x[1]);
  }
}
BENCHMARK(BM_SolveNormalExtended)->ArgName("rows")->Arg(20)->Arg(100)->Arg(998);

}  // namespace
