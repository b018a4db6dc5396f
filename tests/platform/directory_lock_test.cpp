#include "platform/directory_lock.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <filesystem>
#include <string>

#include "platform/run_error.hpp"
#include "support/files.hpp"

namespace {

// The message of the stop when `mode` is refused, or nothing when the lock
// was taken (and at once released).
std::optional<std::string> Refusal(const std::string& directory, LockMode mode) {
  try {
    DirectoryLock lock(directory, mode);
    EXPECT_TRUE(lock.held());
    return std::nullopt;
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 5) << stop.message();
    return stop.message();
  }
}

// flock locks belong to the open directory, so two locks of one process
// conflict just as those of two processes do.
TEST(DirectoryLock, OneWriterOrManyReaders) {
  TempDir dir;
  const std::string self = " (process " + std::to_string(getpid()) + ")";
  {
    DirectoryLock run(dir.path(), LockMode::kExclusive);
    EXPECT_EQ(Refusal(dir.path(), LockMode::kExclusive),
              "Runtime error 5: file access denied: another run is working in " + dir.path() +
                  self + "; try again when it has ended");
    EXPECT_TRUE(Refusal(dir.path(), LockMode::kShared).has_value());
  }
  {
    DirectoryLock reader(dir.path(), LockMode::kShared);
    EXPECT_EQ(Refusal(dir.path(), LockMode::kShared), std::nullopt);
    EXPECT_EQ(Refusal(dir.path(), LockMode::kExclusive),
              "Runtime error 5: file access denied: another program is reading the files of " +
                  dir.path() + self + "; try again when it has ended");
  }
  // Released with the objects: free again, and nothing was left behind.
  EXPECT_EQ(Refusal(dir.path(), LockMode::kExclusive), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(DirectoryLock, OtherDirectoriesAreFree) {
  TempDir one;
  TempDir two;
  DirectoryLock first(one.path(), LockMode::kExclusive);
  EXPECT_EQ(Refusal(two.path(), LockMode::kExclusive), std::nullopt);
}

// A folder that is not there is the error itself, not a lock to do without.
TEST(DirectoryLock, MissingDirectoryStopsWithPathNotFound) {
  TempDir dir;
  WriteFileBytes(dir.File("plain"), "not a folder");
  for (const std::string& path : {dir.File("none"), dir.File("plain")}) {
    try {
      DirectoryLock lock(path, LockMode::kShared);
      ADD_FAILURE() << path << " was locked";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.status(), 3);
      EXPECT_EQ(stop.message().rfind("Runtime error 3: path not found: " + path +
                                         " is not a directory (",
                                     0),
                0u)
          << stop.message();
    }
  }
}

TEST(FindLockHolder, AFileThatNoOneLocks) {
  TempDir dir;
  struct stat status {};
  ASSERT_EQ(stat(dir.path().c_str(), &status), 0);
  EXPECT_EQ(FindLockHolder(status.st_dev, status.st_ino).pid, 0);
  DirectoryLock lock(dir.path(), LockMode::kShared);
  const LockHolder holder = FindLockHolder(status.st_dev, status.st_ino);
  EXPECT_EQ(holder.pid, getpid());
  EXPECT_FALSE(holder.exclusive);
}

}  // namespace
