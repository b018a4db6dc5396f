/*
 * Starts a child process with its standard streams on pipes and gathers what it leaves. The
 * constructor prepares arguments, environment and pipes, forks, and leaves the parent with
 * non-blocking ends; nothing is fed or read until Wait, which serves the pipes from one poll loop
 * and then reaps the child. The two sides share the descriptors, where -1 means closed, and the
 * count of filler bytes, which the constructor sets and Wait uses up. RunProcess does both steps
 * in one call, and the orbit runners go through it.
 */
#include "support/program_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Writes into the pipe until it is full; returns the bytes written. The
// descriptor is left blocking, so the child's next write waits.
std::size_t FillPipe(int fd) {
  // Non-blocking for the filling only: a blocking write to the full pipe would hang here, as
  // nothing reads it yet.
  SetNonBlocking(fd);
  static const char kFiller[4096] = {};
  std::size_t written = 0;
  for (;;) {
    const ssize_t n = write(fd, kFiller, sizeof kFiller);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // EAGAIN: full
  }
  // A pipe takes less than a whole block once almost full: top it up byte by
  // byte.
  while (write(fd, kFiller, 1) == 1) ++written;
  // The flag belongs to the open pipe, not to the descriptor, so the child's copy would inherit it
  // and its first write would fail with EAGAIN instead of waiting.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return written;
}

// The -1 makes a second call harmless and takes the descriptor out of Wait's poll set.
void ClosePipe(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// This process's environment with the entries of `changes` set or unset.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    // Without a "=" find gives npos and substr the whole entry, so "NAME" and "NAME=value" both
    // yield NAME.
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(env, [&](const std::string& e) {
      // The "=" is part of the comparison, so a change of PATH leaves an entry such as PATHEXT
      // alone.
      return e.compare(0, name.size() + 1, name + "=") == 0;
    });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& directory, const std::optional<std::string>& input,
                           const std::vector<std::string>& environment,
                           ChildOutput output) {
  // Made before the fork: the child only calls what is safe after one.
  std::vector<std::string> envStrings = ChildEnvironment(environment);
  // These pointers look into envStrings, which must not change or go away before execve.
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A child that exits before reading all its input must not kill the test.
  signal(SIGPIPE, SIG_IGN);
  int inPipe[2] = {-1, -1};
  int outPipe[2];
  int errPipe[2];
  // Close-on-exec: the pipes of one child never reach another one.
  if (input && pipe2(inPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe");
  // Filled before the fork, so that the child cannot get a write in first.
  if (output == ChildOutput::kHeldFull) fillerBytes_ = FillPipe(outPipe[1]);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    if (input) {
      // dup2 clears close-on-exec on the copy, so the three standard streams survive execve while
      // the original pipe ends close.
      dup2(inPipe[0], STDIN_FILENO);
    } else {
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, STDIN_FILENO);
    }
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    // _exit leaves without flushing the stdio buffers copied from the test or running its exit
    // handlers. Status 126 means the directory could not be entered, 127 that the program could
    // not be started.
    if (chdir(directory.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }

  // While the parent held a write end, reading would never reach end of file and Wait would not
  // finish.
  close(outPipe[1]);
  close(errPipe[1]);
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  SetNonBlocking(outFd_);
  SetNonBlocking(errFd_);
  if (input) {
    close(inPipe[0]);
    inFd_ = inPipe[1];
    pendingInput_ = *input;
    SetNonBlocking(inFd_);
    // Empty input is closed at once, so the child reads end of file straight away.
    if (pendingInput_.empty()) ClosePipe(inFd_);
  }
}

ChildProcess::~ChildProcess() {
  // Reaping after the kill keeps a zombie from staying behind; once Wait has reaped the child, its
  // pid may belong to another process and must not be signalled.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ClosePipe(inFd_);
  ClosePipe(outFd_);
  ClosePipe(errFd_);
}

bool ChildProcess::HasEnded() const {
  // With WNOHANG, waitid also returns 0 when the child is still running, and si_pid then stays 0;
  // WNOWAIT leaves an ended child for Wait to reap.
  siginfo_t info{};
  info.si_pid = 0;
  return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid_;
}

ProgramResult ChildProcess::Wait(int timeoutSeconds) {
  ProgramResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool killed = false;
  // Runs until both outputs reach end of file. Input and outputs are served together, since a
  // child blocked on a full output pipe would stop reading its input.
  while (outFd_ >= 0 || errFd_ >= 0) {
    pollfd fds[3];
    int count = 0;
    if (outFd_ >= 0) fds[count++] = {outFd_, POLLIN, 0};
    if (errFd_ >= 0) fds[count++] = {errFd_, POLLIN, 0};
    if (inFd_ >= 0) fds[count++] = {inFd_, POLLOUT, 0};
    // At most 100 ms, so that the deadline is checked even when the child is silent.
    poll(fds, static_cast<nfds_t>(count), 100);
    char buffer[65536];
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == inFd_) {
        const ssize_t n = write(inFd_, pendingInput_.data(), pendingInput_.size());
        if (n > 0) pendingInput_.erase(0, static_cast<std::size_t>(n));
        // With SIGPIPE ignored, a child that closed its input shows up as a write error; the rest
        // is dropped and the pipe closed below.
        if (n < 0 && errno != EAGAIN) pendingInput_.clear();
        if (pendingInput_.empty()) ClosePipe(inFd_);
        continue;
      }
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        std::size_t skipped = 0;
        if (fds[i].fd == outFd_) {
          // The filler comes out ahead of the child's own bytes. With 70000 bytes of it, a full
          // read of 65536 is dropped whole and 4464 are left to skip.
          skipped = std::min(fillerBytes_, static_cast<std::size_t>(n));
          fillerBytes_ -= skipped;
        }
        (fds[i].fd == outFd_ ? result.out : result.err)
            .append(buffer + skipped, static_cast<std::size_t>(n) - skipped);
      } else if (n == 0 || errno != EAGAIN) {
        ClosePipe(fds[i].fd == outFd_ ? outFd_ : errFd_);
      }
    }
    // The loop goes on after the kill, so output still in the pipes is collected.
    if (!killed && std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      killed = true;
    }
  }
  ClosePipe(inFd_);
  int status = 0;
  waitpid(pid_, &status, 0);
  reaped_ = true;
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

ProgramResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& directory, const std::optional<std::string>& input,
                         int timeoutSeconds, const std::vector<std::string>& environment) {
  ChildProcess child(program, args, directory, input, environment);
  return child.Wait(timeoutSeconds);
}

ProgramResult RunOrbit(const std::string& directory, const std::optional<std::string>& input,
                       int timeoutSeconds, const std::vector<std::string>& environment) {
  return RunProcess(ORBIT_EXECUTABLE, {}, directory, input, timeoutSeconds, environment);
}

#ifdef ORBIT_TOOLS_EXECUTABLE
ProgramResult RunOrbitTools(const std::vector<std::string>& args, const std::string& directory,
                            const std::optional<std::string>& input, int timeoutSeconds) {
  return RunProcess(ORBIT_TOOLS_EXECUTABLE, args, directory, input, timeoutSeconds);
}
#endif
