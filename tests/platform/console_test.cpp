#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/console.hpp"
#include "platform/terminal_console.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/recording_console.hpp"

namespace {

bool SameSettings(const termios& a, const termios& b) {
  if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag ||
      a.c_lflag != b.c_lflag)
    return false;
  for (int i = 0; i < NCCS; ++i)
    if (a.c_cc[i] != b.c_cc[i]) return false;
  return true;
}

// Where the probe runs on the slave side of a pseudo-terminal.
enum class Job {
  kForeground,  // the probe leads the terminal's session and foreground group
  // The probe in a process group of its own in the terminal's session, as a
  // shell starts `probe &`. The session leader waits for it and exits with
  // its status, or with 99 should the probe be stopped (SIGTTOU, SIGTTIN).
  kBackground,
};

constexpr int kProbeWasStopped = 99;

// The probe running on the slave side of a pseudo-terminal, with TERM set to
// `term` (unset for nullptr). In the background it gives up after 50 polls
// without a key (status 7).
class PtyProbe {
 public:
  explicit PtyProbe(Job job = Job::kForeground, const char* term = "xterm") {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    tcgetattr(slave_, &before_);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      if (term != nullptr) {
        setenv("TERM", term, 1);
      } else {
        unsetenv("TERM");
      }
      if (job == Job::kBackground) RunInBackground();
      dup2(slave_, STDIN_FILENO);
      dup2(slave_, STDOUT_FILENO);
      dup2(slave_, STDERR_FILENO);
      close(master_);
      close(slave_);
      execl(CONSOLE_PROBE, CONSOLE_PROBE, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~PtyProbe() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  bool started() const { return pid_ > 0; }

  // In the session leader: starts the probe in a background group of the
  // terminal and ends with what became of it.
  [[noreturn]] void RunInBackground() {
    const pid_t probe = fork();
    if (probe == 0) {
      setpgid(0, 0);
      dup2(slave_, STDIN_FILENO);
      dup2(slave_, STDOUT_FILENO);
      dup2(slave_, STDERR_FILENO);
      close(master_);
      close(slave_);
      execl(CONSOLE_PROBE, CONSOLE_PROBE, "50", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(probe, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      kill(probe, SIGKILL);
      _exit(kProbeWasStopped);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
  }

  // Reads the terminal until `text` has appeared; false after 10 seconds.
  bool WaitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char buffer[256];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
      }
    }
    return true;
  }
  bool InKeyMode() {
    termios now{};
    tcgetattr(slave_, &now);
    return (now.c_lflag & (ICANON | ECHO)) == 0;
  }
  void Send(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }
  bool SettingsRestored() {
    termios after{};
    tcgetattr(slave_, &after);
    return SameSettings(before_, after);
  }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  termios before_{};
  std::string output_;
};

TEST(TerminalConsole, KeysFromATerminalAndTheSettingsComeBack) {
  PtyProbe probe;
  ASSERT_TRUE(probe.started());
  ASSERT_TRUE(probe.WaitFor("ready")) << probe.output();
  EXPECT_TRUE(probe.InKeyMode());
  probe.Send("x");
  ASSERT_TRUE(probe.WaitFor("key x")) << probe.output();
  probe.Send("a");
  const int status = probe.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(probe.SettingsRestored());
  // No echo: the keys were not written back to the screen.
  EXPECT_EQ(probe.output().find("xa"), std::string::npos);
}

TEST(TerminalConsole, SettingsComeBackAfterSigterm) {
  PtyProbe probe;
  ASSERT_TRUE(probe.started());
  ASSERT_TRUE(probe.WaitFor("ready")) << probe.output();
  ASSERT_TRUE(probe.InKeyMode());
  kill(probe.pid(), SIGTERM);
  const int status = probe.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(probe.SettingsRestored());
}

TEST(TerminalConsole, SettingsComeBackAfterCtrlC) {
  PtyProbe probe;
  ASSERT_TRUE(probe.started());
  ASSERT_TRUE(probe.WaitFor("ready")) << probe.output();
  ASSERT_TRUE(probe.InKeyMode());
  probe.Send("\x03");
  const int status = probe.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_TRUE(probe.SettingsRestored());
}

// `orbit > log &`: a job in the background must not touch the terminal, or
// SIGTTOU (setting its modes) or SIGTTIN (reading a key) stop it.
TEST(TerminalConsole, InTheBackgroundTheTerminalIsLeftAlone) {
  PtyProbe probe(Job::kBackground);
  ASSERT_TRUE(probe.started());
  ASSERT_TRUE(probe.WaitFor("ready")) << probe.output();
  EXPECT_FALSE(probe.InKeyMode());
  const int status = probe.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);  // polled to its limit, never stopped
  EXPECT_TRUE(probe.SettingsRestored());
}

TEST(TerminalConsole, EscapeCodesOnlyForATerminalThatShowsThem) {
  struct Case {
    const char* term;
    bool codes;
  };
  for (const Case& c : {Case{"xterm", true}, Case{"dumb", false}, Case{nullptr, false},
                        Case{"", false}}) {
    EXPECT_EQ(TerminalShowsEscapeCodes(true, c.term), c.codes) << (c.term ? c.term : "unset");
    EXPECT_FALSE(TerminalShowsEscapeCodes(false, c.term));
    PtyProbe probe(Job::kForeground, c.term);
    ASSERT_TRUE(probe.started());
    ASSERT_TRUE(probe.WaitFor("ready")) << probe.output();
    EXPECT_EQ(probe.output().find("\x1b[2J") != std::string::npos, c.codes)
        << (c.term ? c.term : "unset");
    EXPECT_EQ(probe.output().find('\x1b') != std::string::npos, c.codes);
    probe.Send("a");
    probe.Wait();
  }
}

TEST(TerminalConsole, PipedBytesAreTheKeys) {
  TempDir dir;
  const ProgramResult r = RunProcess(CONSOLE_PROBE, {}, dir.path(), std::string("xya"), 30);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.out, "ready\nkey x\nkey y\n");
  // Not a terminal: no escape codes at all.
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

TEST(TerminalConsole, EndedOrMissingInputNeverPressesAKey) {
  TempDir dir;
  const ProgramResult piped = RunProcess(CONSOLE_PROBE, {"50"}, dir.path(), std::string("x"), 30);
  EXPECT_EQ(piped.exitStatus, 7);
  EXPECT_EQ(piped.out, "ready\nkey x\n");
  const ProgramResult none = RunProcess(CONSOLE_PROBE, {"50"}, dir.path(), std::nullopt, 30);
  EXPECT_EQ(none.exitStatus, 7);
  EXPECT_EQ(none.out, "ready\n");
}

TEST(ActiveConsole, ScopesNest) {
  RecordingConsole outer;
  {
    ConsoleScope a(outer);
    ActiveConsole().WriteLine("one");
    RecordingConsole inner;
    {
      ConsoleScope b(inner);
      ActiveConsole().Write("two");
    }
    EXPECT_EQ(inner.written, "two");
    ActiveConsole().Write("three");
  }
  EXPECT_EQ(outer.written, "one\nthree");
  EXPECT_FALSE(ActiveConsole().KeyPressed());  // the silent console
}

}  // namespace
