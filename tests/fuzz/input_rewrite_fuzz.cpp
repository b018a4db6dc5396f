// The rewrite of input.txt in a scratch directory. The rewritten file is
// the input cut after its last digit (the file ending at its first Ctrl-Z)
// with a carriage return before every line feed that lacks one, except a
// line feed that starts the file; rewriting it again changes nothing; the
// temporaries are gone. An input whose first byte is '#' meets a directory
// in the place of the repaired copy: the rewrite must stop and leave the
// original bytes.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_support.hpp"
#include "run/input_normaliser.hpp"

namespace {

ScratchDirectory scratch;

// The two rules on a string, written apart from the program's own code.
std::string Rewritten(const std::string& original) {
  std::string file = original.substr(0, original.find('\x1a'));
  const std::size_t lastDigit = file.find_last_of("0123456789");
  file.resize(lastDigit == std::string::npos ? 0 : lastDigit + 1);
  std::string out;
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] == '\n' && i > 0 && file[i - 1] != '\r') out += '\r';
    out += file[i];
  }
  return out;
}

bool OnlyTheInputIsLeft() {
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
    if (entry.path().filename() != "input.txt") return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string original(reinterpret_cast<const char*>(data), size);
  scratch.Empty();
  const std::string input = scratch.File("input.txt");
  WriteBytes(input, original);

  if (!original.empty() && original[0] == '#') {
    std::filesystem::create_directory(scratch.File("input.qvr"));
    FUZZ_CHECK(StopsTheRun([&] { NormaliseInputFile(input); }),
               "a repaired copy that cannot be made stops the rewrite");
    FUZZ_CHECK(ReadBytes(input) == original, "a stopped rewrite leaves the original bytes");
    std::filesystem::remove(scratch.File("input.qvr"));
    FUZZ_CHECK(OnlyTheInputIsLeft(), "a stopped rewrite removes its temporaries");
    return 0;
  }

  FUZZ_CHECK(!StopsTheRun([&] { NormaliseInputFile(input); }), "a plain file is rewritten");
  const std::string once = ReadBytes(input);
  FUZZ_CHECK(once == Rewritten(original), "the rewrite follows its two rules");
  FUZZ_CHECK(OnlyTheInputIsLeft(), "the temporaries are gone");
  NormaliseInputFile(input);
  FUZZ_CHECK(ReadBytes(input) == once, "rewriting a rewritten file changes nothing");
  return 0;
}
