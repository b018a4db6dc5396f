/*
 * Looks up a file's modification time and a directory's own name, and splits a count of seconds
 * into UTC date and time.
 */
#include "platform/file_facts.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"

UtcTime UtcTimeOf(std::int64_t secondsSinceEpoch) {
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm parts{};
  gmtime_r(&t, &parts);
  // tm counts years from 1900 and months from 0: second 0 has 70 and 0, which become 1970 and 1.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

std::int64_t ModificationTime(const std::string& path) {
  struct stat status{};
  if (stat(path.c_str(), &status) != 0) StopOnFileError(errno, false, path, "examining");
  return static_cast<std::int64_t>(status.st_mtim.tv_sec);
}

namespace {

std::string LastComponent(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // "pairs/gj765.2" is cut after the slash at 5. For "/" the size test returns it whole, as the
  // cut would leave nothing.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || path.size() == 1) return path;
  return path.substr(slash + 1);
}

}  // namespace

std::string DirectoryName(const std::string& directory) {
  // Resolved first, since "." does not contain its own name. realpath allocates the result, which
  // unique_ptr frees.
  const std::unique_ptr<char, decltype(&std::free)> resolved(
      realpath(directory.empty() ? "." : directory.c_str(), nullptr), &std::free);
  return LastComponent(resolved ? std::string(resolved.get()) : directory);
}
