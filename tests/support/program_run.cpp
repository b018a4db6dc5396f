#include "support/program_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// This process's environment with the entries of `changes` set or unset.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

}  // namespace

ProgramResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& directory, const std::optional<std::string>& input,
                         int timeoutSeconds, const std::vector<std::string>& environment) {
  // Made before the fork: the child only calls what is safe after one.
  std::vector<std::string> envStrings = ChildEnvironment(environment);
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
  if (input && pipe(inPipe) != 0) throw std::runtime_error("pipe");
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe");

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    if (input) {
      dup2(inPipe[0], STDIN_FILENO);
    } else {
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, STDIN_FILENO);
    }
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
      if (fd > 2) close(fd);
    if (chdir(directory.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }

  close(outPipe[1]);
  close(errPipe[1]);
  std::string pendingInput;
  int inFd = -1;
  if (input) {
    close(inPipe[0]);
    inFd = inPipe[1];
    pendingInput = *input;
    SetNonBlocking(inFd);
    if (pendingInput.empty()) {
      close(inFd);
      inFd = -1;
    }
  }
  SetNonBlocking(outPipe[0]);
  SetNonBlocking(errPipe[0]);

  ProgramResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int outFd = outPipe[0];
  int errFd = errPipe[0];
  bool killed = false;
  while (outFd >= 0 || errFd >= 0) {
    pollfd fds[3];
    int count = 0;
    if (outFd >= 0) fds[count++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[count++] = {errFd, POLLIN, 0};
    if (inFd >= 0) fds[count++] = {inFd, POLLOUT, 0};
    poll(fds, static_cast<nfds_t>(count), 100);
    char buffer[65536];
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == inFd) {
        const ssize_t n = write(inFd, pendingInput.data(), pendingInput.size());
        if (n > 0) pendingInput.erase(0, static_cast<std::size_t>(n));
        if (n < 0 && errno != EAGAIN) pendingInput.clear();
        if (pendingInput.empty()) {
          close(inFd);
          inFd = -1;
        }
        continue;
      }
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (fds[i].fd == outFd ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EAGAIN) {
        close(fds[i].fd);
        (fds[i].fd == outFd ? outFd : errFd) = -1;
      }
    }
    if (!killed && std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      killed = true;
    }
  }
  if (inFd >= 0) close(inFd);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

ProgramResult RunOrbit(const std::string& directory, const std::optional<std::string>& input,
                       int timeoutSeconds, const std::vector<std::string>& environment) {
  return RunProcess(ORBIT_EXECUTABLE, {}, directory, input, timeoutSeconds, environment);
}
