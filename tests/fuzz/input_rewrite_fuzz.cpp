// The rewrite of input.txt in a scratch directory. The rewritten file is
// the input (ending at its first Ctrl-Z) up to its last digit and the rest of
// that digit's line without its trailing blanks, then the comment lines after
// it without their trailing blanks, each after CR LF, and CR LF at the end of
// anything kept; with a carriage return before every line feed that lacks
// one, except a line feed that starts the file. Rewriting it again changes
// nothing; the temporaries are gone. An input whose first byte is '#' meets a directory
// in the place of the repaired copy: the rewrite must stop and leave the
// original bytes.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_support.hpp"
#include "run/input_normaliser.hpp"

namespace {

ScratchDirectory scratch;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string WithoutTrailingBlanks(std::string s) {
  while (!s.empty() && IsBlank(s.back())) s.pop_back();
  return s;
}

// The rules on a string, written apart from the program's own code.
std::string Rewritten(const std::string& original) {
  const std::string file = original.substr(0, original.find('\x1a'));
  const std::size_t lastDigit = file.find_last_of("0123456789");
  std::string kept;
  std::size_t rest = 0;
  if (lastDigit != std::string::npos) {
    rest = std::min(file.find_first_of("\r\n", lastDigit), file.size());
    kept = WithoutTrailingBlanks(file.substr(0, rest));
  }
  // The lines after the last digit's line: comments only.
  std::size_t start = rest;
  while (start <= file.size()) {
    const std::size_t end = std::min(file.find_first_of("\r\n", start), file.size());
    const std::string line = file.substr(start, end - start);
    const auto first = std::find_if_not(line.begin(), line.end(), IsBlank);
    if (first != line.end() && *first == '#') {
      if (!kept.empty()) kept += "\r\n";
      kept += WithoutTrailingBlanks(line);
    }
    start = end + 1;
  }
  if (!kept.empty()) kept += "\r\n";
  std::string out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] == '\n' && i > 0 && kept[i - 1] != '\r') out += '\r';
    out += kept[i];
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
  FUZZ_CHECK(once == Rewritten(original), "the rewrite follows its rules");
  FUZZ_CHECK(OnlyTheInputIsLeft(), "the temporaries are gone");
  NormaliseInputFile(input);
  FUZZ_CHECK(ReadBytes(input) == once, "rewriting a rewritten file changes nothing");
  return 0;
}
