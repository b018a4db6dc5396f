/*
 * Refuses an output path that would land on one of six files of the pair's folder. Each name is
 * tested in two ways, by folder and base name and by the identity of the file, and the first match
 * throws the usage error.
 */
#include "tools/pair_output_guard.hpp"

#include <sys/stat.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/run_error.hpp"

namespace {

constexpr std::array<const char*, 6> kPairFiles = {"input.txt", "output.txt", "pair.txt",
                                                   "rv.txt",    "vesa3.res",  "ref10.res"};

// Gives nothing when the path does not resolve, as for a missing folder; the test by name is then
// passed over.
std::optional<std::string> CanonicalPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

// Inode numbers are unique only within one device, so both must agree.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

[[noreturn]] void Refuse(const std::string& output, const std::string& directory,
                         const char* name) {
  throw RunStop(static_cast<int>(RunErrorCode::kUsageError),
                "orbit-tools: -o " + output + " is the pair's own " + name + " (of the folder " +
                    directory +
                    "); a result never replaces a file of the pair it is made from (name "
                    "another file)");
}

}  // namespace

void StopIfOutputIsPairFile(const std::string& output, const std::string& directory) {
  if (output.empty() || output == "-") return;
  const std::size_t slash = output.rfind('/');
  // The slash stays with the parent, so "/pair.txt" gives "/" and not an empty path.
  const std::string parent = slash == std::string::npos ? "." : output.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? output : output.substr(slash + 1);
  const std::optional<std::string> outputFolder = CanonicalPath(parent);
  const std::optional<std::string> pairFolder = CanonicalPath(directory);
  for (const char* name : kPairFiles) {
    // This test also catches a pair file that does not exist yet, which stat cannot find.
    if (outputFolder && pairFolder && *outputFolder == *pairFolder && base == name)
      Refuse(output, directory, name);
    if (SameFile(output, directory + "/" + name)) Refuse(output, directory, name);
  }
}
