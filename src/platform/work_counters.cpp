#include "platform/work_counters.hpp"

#ifdef ORBIT_COUNT_WORK

#include <cinttypes>
#include <cstdio>

namespace {

// Reports the counts when the process ends: after main returns, so the
// counts of a run stopped by an error or by the key "a" are written too.
struct CountsAtExit {
  AtomicWorkCounts counts;
  ~CountsAtExit() {
    std::fprintf(stderr, "kepler solutions: %" PRIu64 "\nsearch iterations: %" PRIu64 "\n",
                 counts.keplerSolutions.load(), counts.searchIterations.load());
  }
};

CountsAtExit counted;

}  // namespace

AtomicWorkCounts& CountedWork() { return counted.counts; }

#endif
