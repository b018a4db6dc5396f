#pragma once

#include <csignal>
#include <string>

// What a run puts right when SIGINT (Ctrl-C), SIGTERM or SIGHUP ends it:
// the terminal's settings are restored and the temporaries the run has made
// are removed, then the signal takes its usual effect (the process ends
// with it). A signal that the process ignores from its start (SIGHUP under
// nohup, say) stays ignored. The handlers are installed with the first
// registration below and stay for the life of the process.

// Registers a temporary to remove on such a signal.
//   path  the temporary's path as it is opened (relative paths are removed
//         relative to the current directory, which the run never changes)
// Returns a slot for ForgetOnInterrupt, or -1 when the path is too long or
// all slots are taken (then the file is simply not removed on a signal).
int RemoveOnInterrupt(const std::string& path);

// The temporary of `slot` is gone or has become a real file (renamed):
// nothing to remove any more. A slot of -1 is ignored.
void ForgetOnInterrupt(int slot);

// The routine that restores the terminal on such a signal, or nullptr for
// none. It runs inside the signal handler, so it may only call
// async-signal-safe functions (tcsetattr, sigprocmask).
void SetInterruptTerminalRestore(void (*restore)());

// Blocks SIGINT, SIGTERM and SIGHUP in the calling thread for its lifetime;
// threads started meanwhile keep them blocked for good. A process-directed
// signal then goes to a thread that does not block it, the main one: the
// cleanup runs on the thread that makes the temporaries, which cannot make
// another one while the cleanup runs (on a worker thread it could, and the
// new file would outlive the process).
class InterruptsBlockedForNewThreads {
 public:
  InterruptsBlockedForNewThreads();
  ~InterruptsBlockedForNewThreads();
  InterruptsBlockedForNewThreads(const InterruptsBlockedForNewThreads&) = delete;
  InterruptsBlockedForNewThreads& operator=(const InterruptsBlockedForNewThreads&) = delete;

 private:
  sigset_t previous_;
};
