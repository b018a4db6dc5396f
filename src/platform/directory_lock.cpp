/*
 * Locks a directory through a descriptor kept open for the life of a DirectoryLock, and explains a
 * refusal by looking up the holder. The constructor ends in one of three ways: it stores the
 * locked descriptor, stops the run, or warns and leaves fd_ at -1. On a conflict,
 * StopOnBusyDirectory passes the directory's device and inode to FindLockHolder, which searches
 * the system's lock table.
 */
#include "platform/directory_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/run_error.hpp"
#include "platform/standard_streams.hpp"

namespace {

std::string Shown(const std::string& directory) {
  char resolved[PATH_MAX];
  if (realpath(directory.c_str(), resolved) == nullptr) return directory;
  return resolved;
}

[[noreturn]] void StopOnBusyDirectory(int fd, const std::string& directory) {
  struct stat status {};
  LockHolder holder;
  // The descriptor must still be open here, since fstat takes the device and inode from it.
  if (fstat(fd, &status) == 0) holder = FindLockHolder(status.st_dev, status.st_ino);
  close(fd);
  const std::string process =
      holder.pid > 0 ? " (process " + std::to_string(holder.pid) + ")" : std::string();
  const std::string where = Shown(directory);
  // With no holder found (it may have ended meanwhile), pid is 0 and the message speaks of another
  // run without a process number.
  if (holder.exclusive || holder.pid == 0) {
    StopRun(RunErrorCode::kFileAccessDenied,
            "another run is working in " + where + process +
                "; try again when it has ended");
  }
  StopRun(RunErrorCode::kFileAccessDenied,
          "another program is reading the files of " + where + process +
              "; try again when it has ended");
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string& directory, LockMode mode) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int failure = fd < 0 ? errno : 0;
  // A folder that is not there (or not a folder) has no files to work on:
  // that is the error, not the lock.
  if (failure == ENOENT || failure == ENOTDIR)
    StopRun(RunErrorCode::kPathNotFound, Shown(directory) + " is not a directory (" +
                                             std::strerror(failure) + ")");
  if (fd >= 0) {
    const int operation = (mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int locked = 0;
    // A signal can interrupt flock before it decides, so that case is tried again.
    do {
      locked = flock(fd, operation);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
      fd_ = fd;
      return;
    }
    if (errno == EWOULDBLOCK) StopOnBusyDirectory(fd, directory);
    // Saved before close, which may change errno.
    failure = errno;
    close(fd);
  }
  // Reached when open failed for another reason, such as missing permission, or when flock failed
  // without a conflict.
  WriteToStandardError("warning: " + Shown(directory) + " cannot be locked (" +
                       std::strerror(failure) +
                       "); nothing keeps a second run from working there at the same time");
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) close(fd_);  // closing the descriptor releases the lock
}

// The source is left with -1, so its destructor does not close the descriptor and drop the lock.
DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

LockHolder FindLockHolder(unsigned long long device, unsigned long long inode) {
  LockHolder holder;
  std::FILE* locks = std::fopen("/proc/locks", "r");
  if (locks == nullptr) return holder;
  // Lines such as "1: FLOCK  ADVISORY  WRITE 4711 fe:00:10953692 0 EOF";
  // blocked requests carry "->" after the number and are not holders.
  char line[512];
  while (std::fgets(line, sizeof line, locks) != nullptr) {
    char kind[16];
    char access[16];
    long pid = 0;
    unsigned int major = 0;
    unsigned int minor = 0;
    unsigned long long fileInode = 0;
    if (std::strstr(line, "->") != nullptr) continue;
    // Skipped fields do not count, which leaves six. The line above gives FLOCK, WRITE, 4711,
    // major 0xfe, minor 0 and inode 10953692; the width 15 leaves room for the terminating null.
    if (std::sscanf(line, "%*d: %15s %*s %15s %ld %x:%x:%llu", kind, access, &pid, &major, &minor,
                    &fileInode) != 6)
      continue;
    if (std::strcmp(kind, "FLOCK") != 0 || fileInode != inode) continue;
    // Inode numbers are unique only within one device, so both must match.
    if (makedev(major, minor) != device) continue;
    holder.pid = pid;
    holder.exclusive = std::strcmp(access, "WRITE") == 0;
    break;
  }
  std::fclose(locks);
  return holder;
}
