// Whole runs on more threads than the golden test uses: the bundled pair on
// 4 and 8 threads, and the pair whose trials share out their observations
// (more than 100 in use) on 4, against their kept reports. In the
// ThreadSanitizer build these are the runs in which a race would show.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/files.hpp"
#include "support/program_run.hpp"

namespace {

void ExpectKeptReport(const std::string& name, int threads) {
  const std::string source = SourceDir() + "/examples/" + name;
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), ReadFileBytes(source + "/input.txt"));
  const ProgramResult run =
      RunOrbit(dir.path(), std::nullopt, 1800, {"ORBIT_THREADS=" + std::to_string(threads)});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(ReadFileBytes(dir.File("output.txt")) ==
              ReadFileBytes(SourceDir() + "/tests/golden/" + name + "/output.txt"))
      << name << " on " << threads << " threads";
}

TEST(ThreadedRun, TheBundledPairOnFourAndEightThreads) {
  ExpectKeptReport("gj765.2", 4);
  ExpectKeptReport("gj765.2", 8);
}

TEST(ThreadedRun, SharedObservationsOnFourThreads) { ExpectKeptReport("synthetic-thinned", 4); }

}  // namespace
