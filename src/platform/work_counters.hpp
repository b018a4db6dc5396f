#pragma once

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
// "kepler solutions: <n>" and "search iterations: <n>".
WorkCounts& CountedWork();

inline void CountKeplerSolution() { ++CountedWork().keplerSolutions; }
inline void CountSearchIteration() { ++CountedWork().searchIterations; }

#else

inline void CountKeplerSolution() {}
inline void CountSearchIteration() {}

#endif
