/*
 * Creates a folder path step by step and tests whether a name is taken, stopping the run on
 * unexpected file errors.
 */
#include "platform/directories.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"

void MakeDirectories(const std::string& path) {
  // Each prefix ending before a slash, then the whole path.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    struct stat status {};
    // A doubled or trailing slash yields a prefix ending in a slash, already handled without it:
    // "a//b" tries "a", skips "a/", then tries "a//b".
    if (!part.empty() && part.back() != '/') {
      if (stat(part.c_str(), &status) == 0) {
        if (!S_ISDIR(status.st_mode))
          StopRun(RunErrorCode::kPathNotFound, part + " exists and is not a directory");
      } else if (errno != ENOENT || (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)) {
        StopOnFileError(errno, true, part, "making the directory");
      }
    }
    if (end == std::string::npos) return;
  }
}

bool NameExists(const std::string& path) {
  struct stat status {};
  // lstat looks at a link itself, so one without a target still counts.
  if (lstat(path.c_str(), &status) == 0) return true;
  if (errno != ENOENT) StopOnFileError(errno, false, path, "examining");
  return false;
}
