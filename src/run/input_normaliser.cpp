#include "run/input_normaliser.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"

namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;

struct TemporaryNames {
  std::string cut;       // base.qvk: the file up to its last digit
  std::string repaired;  // base.qvr: the cut copy with repaired line ends
};

// The temporaries sit in the directory of `name` and take their base from its
// last path component only, so a dot in a directory name does not count.
TemporaryNames TemporaryNamesFor(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name.find('.', start);
  const std::string base = name.substr(0, dot == std::string::npos ? name.size() : dot);
  return {base + ".qvk", base + ".qvr"};
}

// The permission bits of the file, after making sure it may be rewritten.
// A file without any write permission bit counts as read-only even for a
// process that the system would let write it (the superuser): whoever made
// it read-only does not expect it to be rewritten.
mode_t WritablePermissions(const std::string& name) {
  struct stat status {};
  if (stat(name.c_str(), &status) != 0) StopOnFileError(errno, false, name, "examining");
  const mode_t permissions = status.st_mode & 07777;
  const bool anyWriteBit = (permissions & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  if (!anyWriteBit || access(name.c_str(), W_OK) != 0) {
    StopRun(RunErrorCode::kFileAccessDenied,
            name + " is read-only; it is rewritten in place and must be writable");
  }
  return permissions;
}

}  // namespace

bool IsDecimalDigit(char ch) { return ch >= '0' && ch <= '9'; }

void NormaliseInputFile(const std::string& name) {
  const TemporaryNames temporary = TemporaryNamesFor(name);
  if (temporary.cut == name || temporary.repaired == name) {
    StopRun(RunErrorCode::kFileAccessDenied,
            name + " cannot be normalised in place: its temporary copy would have its own name");
  }

  // Scan for the position of the last digit. Opening first lets a missing
  // file stop the run before anything is made.
  std::int64_t lastDigit = 0;
  mode_t permissions = 0;
  {
    ByteReader in(name);
    permissions = WritablePermissions(name);
    std::int64_t count = 0;
    for (int ch = in.Get(); ch >= 0; ch = in.Get()) {
      ++count;
      if (IsDecimalDigit(static_cast<char>(ch))) lastDigit = count;
    }
    in.Close();
  }

  // Cut after the last digit.
  {
    ByteReader in(name);
    ByteWriter cut(temporary.cut);
    for (std::int64_t i = 0; i < lastDigit; ++i) {
      const int ch = in.Get();
      if (ch < 0) break;
      cut.Put(static_cast<char>(ch));
    }
    in.Close();
    cut.Close();
  }

  // Repair the line ends.
  {
    ByteReader in(temporary.cut);
    ByteWriter repaired(temporary.repaired);
    int previous = ' ';
    std::int64_t count = 0;
    for (int ch = in.Get(); ch >= 0; ch = in.Get()) {
      ++count;
      if (count != 1 && ch == kLineFeed && previous != kCarriageReturn)
        repaired.Put(static_cast<char>(kCarriageReturn));
      repaired.Put(static_cast<char>(ch));
      previous = ch;
    }
    in.Close();
    repaired.Close();
  }

  // The repaired copy is created with the default permissions; give it the
  // original's, so that a private file stays private.
  if (chmod(temporary.repaired.c_str(), permissions) != 0)
    StopOnFileError(errno, true, temporary.repaired, "setting its permissions");
  // One rename replaces the original: there is no moment without the file.
  RenameFile(temporary.repaired, name);
  DeleteFile(temporary.cut);
}
