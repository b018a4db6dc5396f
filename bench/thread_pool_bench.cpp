// Cost of sharing out a loop on the thread pool: the time of ForEach for a
// few tasks of a given length (spin-work in nanoseconds), against the
// length of one task, for 1 ... 16 threads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/thread_pool.hpp"

namespace {

void Spin(long nanoseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::nanoseconds(nanoseconds);
  while (std::chrono::steady_clock::now() < end) {
  }
}

// Arguments: threads, tasks, nanoseconds per task.
void BM_ForEach(benchmark::State& state) {
  ThreadPool pool(static_cast<int>(state.range(0)));
  const long tasks = state.range(1);
  const long length = state.range(2);
  for (auto _ : state) pool.ForEach(tasks, [&](long, int) { Spin(length); });
  state.SetItemsProcessed(state.iterations() * tasks);
}
BENCHMARK(BM_ForEach)
    ->ArgNames({"threads", "tasks", "ns"})
    ->Args({1, 3, 5000})
    ->Args({2, 3, 5000})
    ->Args({4, 3, 5000})
    ->Args({8, 3, 5000})
    ->Args({16, 3, 5000})
    ->Args({8, 6, 5000})
    ->Args({8, 8, 0})
    ->Args({16, 16, 0})
    ->UseRealTime();

}  // namespace

#include "geometry/kepler.hpp"
#include "numeric/constants.hpp"

namespace {

// Throughput of Kepler's equation on many threads at once: each task solves
// 4096 anomalies; time per task against the number of threads (all busy).
void BM_KeplerOnEveryThread(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  ThreadPool pool(threads);
  std::vector<std::vector<Extended>> m(threads, std::vector<Extended>(4096));
  std::vector<std::vector<Extended>> out(threads, std::vector<Extended>(4096));
  for (auto& v : m)
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = -kPi + kTwoPi * (i + 0.5L) / 4096;
  for (auto _ : state)
    pool.ForEach(threads, [&](long i, int) {
      SolveKeplerSeveral(m[i].data(), out[i].data(), 4096, 0.5L);
    });
  state.SetItemsProcessed(state.iterations() * threads * 4096);
}
BENCHMARK(BM_KeplerOnEveryThread)->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(15)->UseRealTime();

}  // namespace
