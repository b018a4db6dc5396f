/*
 * Runs the built program with arguments in a fresh directory and compares its exit status, its
 * output and the files left behind. A second test calls AnswerCommandLine directly: without
 * arguments it has no answer, and the run can go ahead.
 */
#include "run/command_line.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/program_run.hpp"

namespace {

// Arguments only ever ask the program something: whatever they are, no file
// of the directory is read, created or rewritten.
TEST(CommandLine, ArgumentsAreQuestionsThatTouchNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // start of standard output
    const char* err;  // start of standard error
  };
  const std::string usage = UsageText();
  // A question must stand alone: --help and --version together are refused like any other
  // argument.
  const Case cases[] = {
      {{"--help"}, 0, "Usage: orbit\n", ""},
      {{"-h"}, 0, "Usage: orbit\n", ""},
      {{"--version"}, 0, "orbit " ORBIT_VERSION "\n", ""},
      {{"mystar.txt"}, 64, "", "orbit: takes no arguments (given: mystar.txt)\nUsage: orbit\n"},
      {{"--help", "--version"}, 64, "", "orbit: takes no arguments (given: --help --version)\n"},
      {{"-"}, 64, "", "orbit: takes no arguments (given: -)\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string input = "1998.5 10 0.5\n1999.5 20 0.6\n";
    WriteFileBytes(dir.File("input.txt"), input);
    const ProgramResult r = RunProcess(ORBIT_EXECUTABLE, c.args, dir.path());
    const std::string what = c.args[0];
    EXPECT_EQ(r.exitStatus, c.status) << what;
    // With position 0, rfind can match only at the start, so this compares a prefix; an empty
    // expected text sets no condition.
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << what << ": " << r.out;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << what << ": " << r.err;
    // A refusal puts the usage after its complaint on standard error; help prints it alone on
    // standard output.
    if (c.status == 64) {
      EXPECT_NE(r.err.find(usage), std::string::npos) << what;
    } else if (what != "--version") {
      EXPECT_EQ(r.out, usage + "\n") << what;
    }
    EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), input) << what;
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      files.insert(entry.path().filename().string());
    // Comparing the whole set catches a removed file as well as a new one.
    EXPECT_EQ(files, std::set<std::string>{"input.txt"}) << what;
  }
}

TEST(CommandLine, NoArgumentsStartTheRun) {
  const char* argv[] = {"orbit", nullptr};
  EXPECT_EQ(AnswerCommandLine(1, argv), std::nullopt);
}

}  // namespace
