// The number and text reader: the token grammar and the reading of a file
// token by token and line by line, in both kinds of line ends.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.hpp"
#include "platform/text_reader.hpp"

namespace {

ScratchDirectory scratch;

void CheckToken(const std::string& token) {
  Extended real = 0;
  if (ParseDecimalReal(token, &real)) {
    FUZZ_CHECK(std::isfinite(real), "an accepted real is finite");
    FUZZ_CHECK(token.find_first_not_of("+-.0123456789eE") == std::string::npos,
               "an accepted real holds only signs, digits, a point and an exponent");
    char* end = nullptr;
    const Extended again = std::strtold(token.c_str(), &end);
    FUZZ_CHECK(end == token.c_str() + token.size() && again == real,
               "an accepted real is the correctly rounded value of the whole token");
  }
  long integer = 0;
  if (ParseDecimalInteger(token, &integer)) {
    FUZZ_CHECK(integer >= INT32_MIN && integer <= INT32_MAX, "an accepted integer fits int32");
    errno = 0;
    FUZZ_CHECK(std::strtol(token.c_str(), nullptr, 10) == integer && errno == 0,
               "an accepted integer is the value of the token");
    Extended asReal = 0;
    FUZZ_CHECK(ParseDecimalReal(token, &asReal) && asReal == integer,
               "an integer is also a real of the same value");
  }
}

long LineEndsIn(const std::string& bytes, LineEnds lineEnds) {
  long ends = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == 26) break;  // Ctrl-Z ends the file
    if (bytes[i] == '\r') ++ends;
    if (bytes[i] == '\n' && lineEnds == LineEnds::kAny && (i == 0 || bytes[i - 1] != '\r'))
      ++ends;
  }
  return ends;
}

// Token by token to the end: every value finite, the line count never going
// back and never beyond the line ends of the file.
void ReadNumbers(const std::string& path, const std::string& bytes, LineEnds lineEnds) {
  const long lines = LineEndsIn(bytes, lineEnds) + 1;
  StopsTheRun([&] {
    TextReader reader(path, lineEnds);
    long previous = 1;
    for (std::size_t reads = 0; !reader.AtEnd(); ++reads) {
      FUZZ_CHECK(reads <= bytes.size(), "every number read consumes the file");
      const Extended value = reader.ReadReal();
      FUZZ_CHECK(std::isfinite(value), "a number read is finite");
      FUZZ_CHECK(reader.tokenLine() >= previous && reader.tokenLine() <= reader.line(),
                 "a number's line lies between the previous one and the current line");
      FUZZ_CHECK(reader.line() <= lines, "no more lines than line ends");
      previous = reader.tokenLine();
    }
  });
}

// Line by line as the weight tables are read: a field, an integer, a real,
// the rest of the line skipped; each pass ends one line.
void ReadTableLines(const std::string& path, const std::string& bytes) {
  const long lines = LineEndsIn(bytes, LineEnds::kAny) + 1;
  StopsTheRun([&] {
    TextReader reader(path, LineEnds::kAny);
    for (long pass = 0; !reader.AtEnd(); ++pass) {
      FUZZ_CHECK(pass < lines, "a table is read in at most one pass a line");
      const std::string field = reader.ReadField(8);
      FUZZ_CHECK(field.size() <= 8, "a field has at most its width");
      FUZZ_CHECK(field.find_first_of("\r") == std::string::npos, "a field ends at its line");
      reader.ReadInteger();
      const Extended value = reader.ReadReal();
      FUZZ_CHECK(std::isfinite(value), "a number read is finite");
      reader.SkipLine();
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size <= 64) CheckToken(bytes);
  scratch.Empty();
  const std::string path = scratch.File("input.txt");
  WriteBytes(path, bytes);
  ReadNumbers(path, bytes, LineEnds::kCarriageReturn);
  ReadNumbers(path, bytes, LineEnds::kAny);
  ReadTableLines(path, bytes);
  return 0;
}
