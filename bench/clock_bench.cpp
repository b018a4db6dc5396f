// Cost of the clock reading that the orbit search makes once per iteration
// to test its time budget (the local date and time turned into a modified
// Julian date), to set beside the cost of an iteration (orbit_fit_bench).
#include <benchmark/benchmark.h>

#include "platform/clock.hpp"

namespace {

void BM_MinutesSince(benchmark::State& state) {
  const Extended start = ClockNow();
  for (auto _ : state) benchmark::DoNotOptimize(MinutesSince(start));
}
BENCHMARK(BM_MinutesSince);

}  // namespace
