#pragma once

#include <atomic>
#include <cstdint>

// Counts of the expensive steps of a run, for the benchmark script
// (bench/run-examples.sh). They are kept only in a counting build, one
// configured with -DORBIT_COUNT_WORK=ON; in every other build the counting
// calls are empty and leave nothing in the hot paths.
struct WorkCounts {
  std::uint64_t keplerSolutions = 0;   // calls of the Kepler solver
  std::uint64_t searchIterations = 0;  // iterations of the orbit search
};

#ifdef ORBIT_COUNT_WORK

// The counts of this process so far. A counting build writes them to
// standard error when the process ends, as the lines
// "kepler solutions: <n>" and "search iterations: <n>". The threads of the
// pool count into the same totals (relaxed atomic additions; on several
// threads the solutions made on speculation are counted too, so the
// benchmark script counts on one).
struct AtomicWorkCounts {
  std::atomic<std::uint64_t> keplerSolutions{0};
  std::atomic<std::uint64_t> searchIterations{0};
};
AtomicWorkCounts& CountedWork();

inline void CountKeplerSolution() {
  CountedWork().keplerSolutions.fetch_add(1, std::memory_order_relaxed);
}
inline void CountSearchIteration() {
  CountedWork().searchIterations.fetch_add(1, std::memory_order_relaxed);
}

#else

inline void CountKeplerSolution() {}
inline void CountSearchIteration() {}

#endif
