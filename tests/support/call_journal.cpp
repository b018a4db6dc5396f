/*
 * Replaces fsync and rename with versions that write an entry to the living CallJournal, if there
 * is one, and then make the raw system call, since calling the library function by name would
 * recurse. The journal is a single global pointer, so only one object may live at a time.
 */
#include "support/call_journal.hpp"

#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::vector<std::string>* journal = nullptr;

std::string PathOf(int fd) {
  char link[64];
  char target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  // readlink writes no terminating zero, so the string is built from the length.
  const ssize_t n = readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?";
}

std::string Absolute(const char* path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) != nullptr ? resolved : path;
}

}  // namespace

CallJournal::CallJournal() { journal = &calls_; }
CallJournal::~CallJournal() { journal = nullptr; }

extern "C" int fsync(int fd) {
  if (journal != nullptr) journal->push_back("fsync " + PathOf(fd));
  return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
  if (journal != nullptr) {
    // The source is named before the call, the target after it, both as
    // absolute paths.
    std::string entry = "rename " + Absolute(from);
    // Afterwards the source path no longer resolves, while a new target resolves only then.
    const int result = static_cast<int>(syscall(SYS_rename, from, to));
    journal->push_back(entry + " " + Absolute(to));
    return result;
  }
  return static_cast<int>(syscall(SYS_rename, from, to));
}
