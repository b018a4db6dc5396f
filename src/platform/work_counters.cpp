#include "platform/work_counters.hpp"

#ifdef ORBIT_COUNT_WORK

#include <cinttypes>
#include <cstdio>

namespace {

// Reports the counts when the process ends: after main returns, so the
// counts of a run stopped by an error or by the key "a" are written too.
struct CountsAtExit {
  WorkCounts counts;
  ~CountsAtExit() {
    std::fprintf(stderr, "kepler solutions: %" PRIu64 "\nsearch iterations: %" PRIu64 "\n",
                 counts.keplerSolutions, counts.searchIterations);
  }
};

CountsAtExit counted;

}  // namespace

WorkCounts& CountedWork() { return counted.counts; }

#endif
