#pragma once

#include <string>

// A lock on a pair's directory, so that two programs never work on the same
// files at once: a run of orbit rewrites input.txt and replaces output.txt,
// and a second run in the same directory would overwrite the first one's
// temporaries (losing measures), while a reader could see files between
// two states.
//
// The lock is an flock(2) on a descriptor of the directory itself, so it
// needs no extra file, leaves nothing behind, and is released by the system
// when the process ends in any way (even SIGKILL). It is advisory: it only
// keeps apart the programs that take it.
//
//   LockMode::kExclusive  orbit: the only program working in the directory.
//   LockMode::kShared     programs that only read a pair's files (the
//                         subcommands of orbit-tools): any number of them
//                         at once, but never while a run holds the
//                         directory, so they never read a half-made state.
//
// Usage, before the first file of the directory is opened:
//
//   DirectoryLock lock(directory, LockMode::kShared);  // held until `lock` goes
//
// Neither mode waits: when another process holds a lock that conflicts,
// the constructor stops the run at once with the file access error (status
// 5) and a message naming the directory and the other process:
//   "another run is working in /data/gj765.2 (process 4711); ..."
// A directory that cannot be locked at all (a file system without flock on
// directories, for instance some network file systems) is used unlocked,
// with one warning line on standard error.
enum class LockMode { kExclusive, kShared };

class DirectoryLock {
 public:
  //   directory  path of the directory ("." for the current one); one that
  //              does not exist stops the run with the path not found error
  DirectoryLock(const std::string& directory, LockMode mode);
  ~DirectoryLock();
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&&) = delete;
  DirectoryLock(const DirectoryLock&) = delete;

  // False when the directory could not be locked and is used unlocked.
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The process that holds an flock on the file with this device and inode,
// as /proc/locks lists it, and whether its lock is exclusive; pid 0 when
// none is listed or the list cannot be read.
struct LockHolder {
  long pid = 0;
  bool exclusive = false;
};
LockHolder FindLockHolder(unsigned long long device, unsigned long long inode);
