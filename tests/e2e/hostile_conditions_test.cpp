// The program under conditions a user does not plan for: two runs started
// together in one directory, special files in the place of input.txt, and
// kills at any moment of the rewrite of a large input.txt.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "support/files.hpp"
#include "support/program_run.hpp"

namespace {

std::set<std::string> FilesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

// Four measures, each line ended by a bare line feed and, for a large file,
// followed by a remark of `padding` characters (after "#": ignored by the
// reader); and the file as the rewrite leaves it.
struct InputFile {
  std::string original;
  std::string rewritten;
};

InputFile FourMeasures(std::size_t padding) {
  const char* lines[] = {"1998.5 10 0.5", "1999.5 20 0.6", "2000.5 30 0.7", "2001.5 40 0.8"};
  std::string remark;
  if (padding > 0) remark.append(" #").append(padding, 'x');
  InputFile file;
  for (const char* line : lines) {
    file.original.append(line).append(remark).append("\n");
    file.rewritten.append(line).append(remark).append("\r\n");
  }
  return file;
}

void ExpectCompleteReport(const std::string& report, const std::string& what) {
  EXPECT_EQ(report.substr(0, 5), " \nt0 ") << what;
  EXPECT_NE(report.find("\nexcluded:\n"), std::string::npos) << what;
  EXPECT_EQ(report.substr(report.size() - 3), "\n\n\n") << what;
}

// Two runs started at the same moment: one takes the directory and makes
// its report, the other stops at once with the lock, touching nothing; so
// input.txt is never lost or cut, and output.txt is a whole report. Each
// run's standard output is a full pipe, so whichever takes the lock is held
// at its first console line, the lock taken and input.txt rewritten, until
// the test reads its output: the other certainly finds the directory taken,
// however fast or slow either starts.
TEST(TwoRunsAtOnce, OneWorksTheOtherReportsTheLock) {
  struct Size {
    const char* what;
    InputFile input;
  };
  const Size sizes[] = {{"small", FourMeasures(0)}, {"3 MB", FourMeasures(786000)}};
  for (const Size& size : sizes) {
    for (int trial = 0; trial < 25; ++trial) {
      const std::string what = std::string(size.what) + " trial " + std::to_string(trial);
      TempDir dir;
      WriteFileBytes(dir.File("input.txt"), size.input.original);
      ChildProcess first(ORBIT_EXECUTABLE, {}, dir.path(), std::nullopt, {},
                         ChildOutput::kHeldFull);
      ChildProcess second(ORBIT_EXECUTABLE, {}, dir.path(), std::nullopt, {},
                          ChildOutput::kHeldFull);
      // A watchdog only: a sound run never meets it.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
      while (!first.HasEnded() && !second.HasEnded()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << what << ": neither run ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      const bool firstEnded = first.HasEnded();
      ChildProcess& loser = firstEnded ? first : second;
      ChildProcess& winner = firstEnded ? second : first;
      const ProgramResult refused = loser.Wait(120);
      // Held at its console, the winner cannot have ended.
      EXPECT_FALSE(winner.HasEnded()) << what;
      const ProgramResult won = winner.Wait(120);
      EXPECT_EQ(won.exitStatus, 0) << what << ": " << won.err;
      EXPECT_EQ(refused.exitStatus, 5) << what;
      EXPECT_EQ(refused.err, "Runtime error 5: file access denied: another run is working in " +
                                 std::filesystem::canonical(dir.path()).string() +
                                 " (process " + std::to_string(winner.pid()) +
                                 "); try again when it has ended\n")
          << what;
      EXPECT_EQ(refused.out, "") << what;
      EXPECT_NE(won.out.find("tkmjd="), std::string::npos) << what;
      const std::string input = ReadFileBytes(dir.File("input.txt"));
      EXPECT_TRUE(input == size.input.rewritten) << what << ": " << input.size() << " bytes";
      ExpectCompleteReport(ReadFileBytes(dir.File("output.txt")), what);
      EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"input.txt", "output.txt"})) << what;
    }
  }
}

// A special file in the place of input.txt: neither a FIFO (with or without
// a writer) nor an endless device can hold the run, and nothing is replaced.
// A run held by one would not end by itself: the harness would kill it at
// its limit, and it would show no status 5 and no message of its own.
TEST(SpecialInput, StopsAtOnceAndReplacesNothing) {
  struct Case {
    const char* what;
    std::string kind;  // as the message names it
  };
  const std::string regular =
      ", not a regular file; the run reads its measures and tables from plain files only\n";
  std::vector<Case> cases = {
      {"a FIFO without a writer", "input.txt is a FIFO (named pipe)"},
      {"a FIFO with a writer", "input.txt is a FIFO (named pipe)"},
      {"a link to /dev/zero", "input.txt (a link to /dev/zero) is a character device"},
      {"a link to /dev/urandom", "input.txt (a link to /dev/urandom) is a character device"},
      {"a link to /dev/null", "input.txt (a link to /dev/null) is a character device"},
      {"a directory", "input.txt is a directory"},
  };
  // The superuser can make the device itself input.txt (mknod).
  if (geteuid() == 0) cases.push_back({"/dev/full itself", "input.txt is a character device"});
  for (const Case& c : cases) {
    TempDir dir;
    const std::string input = dir.File("input.txt");
    const std::string what = c.what;
    int writer = -1;
    if (what.find("FIFO") != std::string::npos) {
      ASSERT_EQ(mkfifo(input.c_str(), 0644), 0);
      if (what.find("with a writer") != std::string::npos) {
        // Open for reading and writing: a writer that never ends the stream.
        writer = open(input.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(write(writer, "1998.5 10 0.5\n", 14), 14);
      }
    } else if (what.rfind("a link to ", 0) == 0) {
      ASSERT_EQ(symlink(what.substr(10).c_str(), input.c_str()), 0);
    } else if (what == "a directory") {
      ASSERT_EQ(mkdir(input.c_str(), 0755), 0);
    } else {
      ASSERT_EQ(mknod(input.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    }
    WriteFileBytes(dir.File("output.txt"), "earlier report\n");
    const ProgramResult r = RunOrbit(dir.path(), std::nullopt, 120);
    if (writer >= 0) close(writer);
    EXPECT_EQ(r.signal, 0) << what << ": the run did not end by itself";
    EXPECT_EQ(r.exitStatus, 5) << what;
    EXPECT_EQ(r.err, "Runtime error 5: file access denied: " + c.kind + regular) << what;
    EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"input.txt", "output.txt"})) << what;
    EXPECT_EQ(ReadFileBytes(dir.File("output.txt")), "earlier report\n") << what;
    struct stat status {};
    ASSERT_EQ(lstat(input.c_str(), &status), 0);
    EXPECT_FALSE(S_ISREG(status.st_mode)) << what << ": replaced by a regular file";
  }
}

// Killed at any moment of the rewrite, input.txt is the original or the
// fully rewritten file, never an empty or cut one; a kill that lets the
// program clean up (SIGTERM) leaves no temporary either.
TEST(KilledRuns, InputIsTheOriginalOrTheRewrittenFile) {
  const InputFile file = FourMeasures(1000000);  // 4 MB
  // The rewrite ends when the report's temporary is made: its time sets the
  // range of the kill moments. Held at its first console line, the run cannot
  // end (and remove the temporary) before it is seen.
  std::chrono::steady_clock::duration rewrite{};
  {
    TempDir dir;
    WriteFileBytes(dir.File("input.txt"), file.original);
    const auto start = std::chrono::steady_clock::now();
    ChildProcess run(ORBIT_EXECUTABLE, {}, dir.path(), std::nullopt, {}, ChildOutput::kHeldFull);
    while (!FileExists(dir.File("output.txt.partial")) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    rewrite = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(ReadFileBytes(dir.File("input.txt")), file.rewritten);
  }
  std::mt19937 generator(765);  // fixed: a failure replays
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(rewrite).count());
  int original = 0;
  int rewritten = 0;
  for (int trial = 0; trial < 20; ++trial) {
    const int signal = trial % 2 == 0 ? SIGKILL : SIGTERM;
    const std::string what = "trial " + std::to_string(trial);
    TempDir dir;
    WriteFileBytes(dir.File("input.txt"), file.original);
    ChildProcess run(ORBIT_EXECUTABLE, {}, dir.path());
    std::this_thread::sleep_for(std::chrono::microseconds(moment(generator)));
    kill(run.pid(), signal);
    const ProgramResult r = run.Wait(60);
    const std::string input = ReadFileBytes(dir.File("input.txt"));
    if (input == file.original) {
      ++original;
    } else if (input == file.rewritten) {
      ++rewritten;
    } else {
      ADD_FAILURE() << what << ": input.txt holds " << input.size() << " bytes";
    }
    if (signal == SIGTERM && r.signal == SIGTERM) {
      for (const char* temporary : {"input.qvk", "input.qvr", "output.txt.partial"})
        EXPECT_FALSE(FileExists(dir.File(temporary))) << what << ": " << temporary;
    }
  }
  EXPECT_EQ(original + rewritten, 20);
  RecordProperty("original", original);
  RecordProperty("rewritten", rewritten);
}

}  // namespace
