#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// What a finished child process left.
struct ProgramResult {
  int exitStatus = -1;   // exit status, or -1 when killed by a signal
  int signal = 0;        // the signal that ended it, or 0
  std::string out;       // standard output
  std::string err;       // standard error
};

// What becomes of a child's standard output.
enum class ChildOutput {
  kCollected,  // read as it comes (by Wait)
  // A pipe that is already full when the child starts: its first write to
  // standard output blocks until Wait begins to read. So a run of orbit is
  // held at its first console line, after it has taken its directory's lock
  // and rewritten input.txt, for as long as the test wants; the bytes that
  // filled the pipe are not part of the output Wait returns.
  kHeldFull,
};

// A program started in `directory` with `input` as its standard input (a
// pipe that is closed after the bytes; no input means /dev/null), its
// standard output and standard error collected. None of the test's own
// descriptors reach it, so several can run at once. `environment` holds
// "NAME=value" entries set for the child on top of this process's
// environment ("NAME" alone unsets NAME).
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::string& directory,
               const std::optional<std::string>& input = std::nullopt,
               const std::vector<std::string>& environment = {},
               ChildOutput output = ChildOutput::kCollected);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Kills a child that was never waited for.
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  // True once the child has ended (it is not reaped: Wait still gives its
  // status and output).
  bool HasEnded() const;
  // Feeds the input, collects the output until the child ends and reaps it;
  // the child is killed after `timeoutSeconds`.
  ProgramResult Wait(int timeoutSeconds = 300);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int inFd_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string pendingInput_;
  std::size_t fillerBytes_ = 0;  // bytes put into a held standard output
};

// Runs a program to its end, the same way.
ProgramResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& directory,
                         const std::optional<std::string>& input = std::nullopt,
                         int timeoutSeconds = 300,
                         const std::vector<std::string>& environment = {});

// The orbit program of this build, run the same way.
ProgramResult RunOrbit(const std::string& directory,
                       const std::optional<std::string>& input = std::nullopt,
                       int timeoutSeconds = 300,
                       const std::vector<std::string>& environment = {});

// The orbit-tools program of this build, run the same way with `args`.
ProgramResult RunOrbitTools(const std::vector<std::string>& args, const std::string& directory,
                            const std::optional<std::string>& input = std::nullopt,
                            int timeoutSeconds = 300);
