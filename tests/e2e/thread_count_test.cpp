// ORBIT_THREADS from the outside: an invalid value stops the run at once,
// before input.txt is touched, with the status and message of the README.
#include <gtest/gtest.h>

#include <string>

#include "support/files.hpp"
#include "support/program_run.hpp"

namespace {

// An input with bare line feeds, which a run would rewrite with carriage
// returns.
const std::string kInput =
    "1993.351 151.7 0.035\n1993.844 264.7 0.052\n1994.713 285.1 0.129\n1995.1 290 0.15\n";

TEST(ThreadCount, AnInvalidValueStopsTheRunBeforeAnyFileIsTouched) {
  struct Case {
    const char* value;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"0", 201, "Runtime error 201: range check error: ORBIT_THREADS=0 outside 1 ... 256 threads\n"},
      {"257", 201,
       "Runtime error 201: range check error: ORBIT_THREADS=257 outside 1 ... 256 threads\n"},
      {"eight", 106,
       "Runtime error 106: invalid numeric format: ORBIT_THREADS=\"eight\" is not a whole number "
       "of threads (1 ... 256; unset it for all processors)\n"},
      {"", 106,
       "Runtime error 106: invalid numeric format: ORBIT_THREADS=\"\" is not a whole number of "
       "threads (1 ... 256; unset it for all processors)\n"},
      {"-2", 106,
       "Runtime error 106: invalid numeric format: ORBIT_THREADS=\"-2\" is not a whole number of "
       "threads (1 ... 256; unset it for all processors)\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.File("input.txt"), kInput);
    const ProgramResult run =
        RunOrbit(dir.path(), std::nullopt, 60, {std::string("ORBIT_THREADS=") + c.value});
    EXPECT_EQ(run.exitStatus, c.status) << c.value;
    EXPECT_EQ(run.err, c.message) << c.value;
    EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), kInput) << c.value;
    EXPECT_FALSE(FileExists(dir.File("output.txt"))) << c.value;
  }
}

TEST(ThreadCount, ValidValuesAndTheDefaultGiveTheSameReport) {
  std::string first;
#if defined(__SANITIZE_THREAD__)
  // 256 threads under the sanitizer take half a minute; 16 show the same.
  const char* most = "ORBIT_THREADS=16";
#else
  const char* most = "ORBIT_THREADS=256";
#endif
  for (const char* setting : {"ORBIT_THREADS", "ORBIT_THREADS=1", "ORBIT_THREADS=2", most}) {
    TempDir dir;
    WriteFileBytes(dir.File("input.txt"), kInput);
    const ProgramResult run = RunOrbit(dir.path(), std::nullopt, 120, {setting});
    ASSERT_EQ(run.exitStatus, 0) << setting << run.err;
    const std::string report = ReadFileBytes(dir.File("output.txt"));
    if (first.empty()) first = report;
    EXPECT_TRUE(report == first) << setting;
  }
  EXPECT_GT(first.size(), 100u);
}

}  // namespace
