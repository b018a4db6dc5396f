/*
 * Decides whether a file may be read or replaced, and stops the run with a message if not. The
 * check before reading looks at an open descriptor, while those before replacing look at a path
 * and follow its links. StopUnlessReplaceable settles existence and kind first, then leaves the
 * permissions to ReplaceablePermissions.
 */
#include "platform/file_checks.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/run_error.hpp"

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

bool IsSymbolicLink(const std::string& path) {
  struct stat status {};
  // lstat looks at the link itself, where stat would report its target. A path that cannot be
  // examined counts as no link.
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

void StopUnlessRegularFile(int fd, const std::string& path) {
  struct stat status {};
  // The descriptor is what will be read, so the verdict holds even if the name has since been
  // given to another file; path serves the message.
  if (fstat(fd, &status) != 0) StopOnFileError(errno, false, path, "examining");
  if (S_ISREG(status.st_mode)) return;
  std::string detail = path;
  if (IsSymbolicLink(path)) detail += " (a link to " + FollowLinks(path) + ")";
  detail += " is ";
  detail += KindOf(status.st_mode);
  detail += ", not a regular file; the run reads its measures and tables from plain files only";
  StopRun(RunErrorCode::kFileAccessDenied, detail);
}

std::string FollowLinks(const std::string& path) {
  // Only a link in the last component counts: a plain file reached through a linked directory
  // keeps its path as given.
  if (!IsSymbolicLink(path)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

mode_t ReplaceablePermissions(const std::string& path, std::string_view why) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) StopOnFileError(errno, false, path, "examining");
  const mode_t permissions = status.st_mode & 07777;
  const bool anyWriteBit = (permissions & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  // Both tests are needed: mode 0444 has no write bit and is refused even where access would allow
  // it, while 0644 owned by another user passes the first test and fails access.
  if (!anyWriteBit || access(path.c_str(), W_OK) != 0) {
    StopRun(RunErrorCode::kFileAccessDenied, path + " is read-only; " + std::string(why));
  }
  return permissions;
}

void StopUnlessReplaceable(const std::string& path, std::string_view why) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    // stat follows links, so a dangling link also counts as a missing file.
    if (errno == ENOENT) return;
    StopOnFileError(errno, false, path, "examining");
  }
  if (!S_ISREG(status.st_mode)) {
    StopRun(RunErrorCode::kFileAccessDenied, path + " is " + KindOf(status.st_mode) +
                                                 ", not a regular file; " + std::string(why));
  }
  ReplaceablePermissions(path, why);
}
