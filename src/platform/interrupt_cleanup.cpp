#include "platform/interrupt_cleanup.hpp"

#include <pthread.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Plain static storage only: the handler reads it at any moment. A slot's
// path is complete before `used` is set, so the handler never sees half a
// path.
struct Slot {
  char path[PATH_MAX];
  volatile std::sig_atomic_t used;
};
Slot slots[4];

void (*volatile terminalRestore)() = nullptr;
bool installed = false;

extern "C" void CleanUpOnSignal(int signal) {
  if (void (*restore)() = terminalRestore) restore();
  for (Slot& slot : slots) {
    if (slot.used) unlink(slot.path);
  }
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  sigaction(signal, &usual, nullptr);
  raise(signal);
}

void InstallHandlers() {
  if (installed) return;
  installed = true;
  for (int signal : kSignals) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = CleanUpOnSignal;
    sigemptyset(&handler.sa_mask);
    // The other two wait while one is handled, so the cleanup runs once.
    for (int other : kSignals) sigaddset(&handler.sa_mask, other);
    sigaction(signal, &handler, nullptr);
  }
}

}  // namespace

int RemoveOnInterrupt(const std::string& path) {
  InstallHandlers();
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < static_cast<int>(std::size(slots)); ++i) {
    Slot& slot = slots[i];
    if (slot.used) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used = 1;
    return i;
  }
  return -1;
}

void ForgetOnInterrupt(int slot) {
  if (slot >= 0 && slot < static_cast<int>(std::size(slots))) slots[slot].used = 0;
}

void SetInterruptTerminalRestore(void (*restore)()) {
  InstallHandlers();
  terminalRestore = restore;
}

InterruptsBlockedForNewThreads::InterruptsBlockedForNewThreads() {
  sigset_t interrupts;
  sigemptyset(&interrupts);
  for (int signal : kSignals) sigaddset(&interrupts, signal);
  pthread_sigmask(SIG_BLOCK, &interrupts, &previous_);
}

InterruptsBlockedForNewThreads::~InterruptsBlockedForNewThreads() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}
