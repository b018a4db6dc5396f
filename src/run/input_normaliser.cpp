#include "run/input_normaliser.hpp"

#include <string_view>

#include "observations/normalised_text.hpp"
#include "platform/byte_file.hpp"
#include "platform/file_checks.hpp"
#include "platform/run_error.hpp"
#include "platform/temporary_file.hpp"

namespace {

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

constexpr std::string_view kWhyWritable = "it is rewritten in place and must be writable";

}  // namespace

bool IsDecimalDigit(char ch) { return ch >= '0' && ch <= '9'; }

void NormaliseInputFile(const std::string& name) {
  // A symbolic link stays a link: the file it names is normalised, with the
  // temporaries and the rename in that file's directory.
  const std::string file = FollowLinks(name);
  const TemporaryNames temporary = TemporaryNamesFor(file);
  if (temporary.cut == file || temporary.repaired == file) {
    StopRun(RunErrorCode::kFileAccessDenied,
            name + " cannot be normalised in place: its temporary copy would have its own name");
  }

  // Opening first lets a missing file, or one that is no regular file, stop
  // the run before anything is made. The one open file serves the scan and
  // the cut, so both see the same file.
  ByteReader in(name);
  ReplaceablePermissions(file, kWhyWritable);

  const ObservationCut kept = ScanObservationBytes(in);

  TemporaryFile cut(temporary.cut);
  WriteKeptObservationBytes(in, kept, [&](std::string_view run) { cut.writer().Write(run); });
  in.Close();
  cut.writer().Close();

  TemporaryFile repaired(temporary.repaired);
  {
    ByteReader cutCopy(temporary.cut);
    WriteRepairedLineEnds(cutCopy, [&](std::string_view run) { repaired.writer().Write(run); });
    cutCopy.Close();
  }

  // One rename replaces the original: there is no moment without the file.
  repaired.Replace(file, kWhyWritable);
  cut.Remove();
}
