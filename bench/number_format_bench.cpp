// Cost of the number formats the console status block writes after every
// iteration of the orbit search.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/number_format.hpp"

static void BM_AppendFixed(benchmark::State& state) {
  std::string line;
  line.reserve(256);
  Extended x = 0.01234567890123456789L;
  for (auto _ : state) {
    line.clear();
    AppendFixed(line, x, 15, 20);
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_AppendFixed);

static void BM_AppendExponent(benchmark::State& state) {
  std::string line;
  line.reserve(256);
  Extended x = 1.2345e-7L;
  for (auto _ : state) {
    line.clear();
    AppendExponent(line, x, 15);
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_AppendExponent);
