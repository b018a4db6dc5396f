#include "platform/result_file.hpp"

#include <sys/stat.h>

#include "platform/file_checks.hpp"
#include "platform/run_error.hpp"
#include "platform/temporary_file.hpp"

namespace {

constexpr const char* kWhyWritable = "the result replaces it and it must be writable";

}  // namespace

void WriteResultFile(const std::string& path, std::string_view bytes) {
  // A link in the file's place may have been planted by whoever could write
  // the folder (a pair folder from an archive, a shared catalogue): writing
  // through it would replace a file the user never named.
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    StopRun(RunErrorCode::kFileAccessDenied,
            path + " is a symbolic link (to " + FollowLinks(path) +
                "); a result is written as a file of its own, never through a link: remove "
                "the link or name another file");
  }
  StopUnlessReplaceable(path, kWhyWritable);
  TemporaryFile temporary(path + ".partial");
  temporary.writer().Write(bytes);
  // The rename replaces the directory entry itself, never what a link
  // there (made after the check above) would name.
  temporary.Replace(path, kWhyWritable);
}
