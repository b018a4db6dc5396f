/*
 * Splits a text file into tokens, numbers, fixed-width fields and lines, counting lines as it
 * goes. Bytes are consumed only through TextReader::Get, which advances line_; the other methods
 * look ahead with Peek and so can stop in front of a byte. SkipToToken finds where a token starts,
 * TakeToken gathers it into token_ and notes its line, and ReadReal and ReadInteger pass it to the
 * free parsing functions, which know nothing of the reader. A token they refuse ends the run in
 * StopOnBadToken.
 */
#include "platform/text_reader.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/run_error.hpp"

namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr std::size_t kLongestTokenShown = 40;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the run of digits at the start of s.
std::size_t DigitRun(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && IsDigit(s[n])) ++n;
  return n;
}

}  // namespace

// Cuts each part off the front of s, so the token fits only if nothing is left. "-1.5e+3" loses
// the sign, "1", ".5" and "e+3" in turn; "12abc" still holds "abc" at the end and is refused.
bool IsDecimalRealText(std::string_view token) {
  std::string_view s = token;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  const std::size_t whole = DigitRun(s);
  s.remove_prefix(whole);
  std::size_t fraction = 0;
  if (!s.empty() && s[0] == '.') {
    s.remove_prefix(1);
    fraction = DigitRun(s);
    s.remove_prefix(fraction);
  }
  if (whole + fraction == 0) return false;
  if (!s.empty() && (s[0] == 'e' || s[0] == 'E')) {
    s.remove_prefix(1);
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    const std::size_t exponent = DigitRun(s);
    if (exponent == 0) return false;
    s.remove_prefix(exponent);
  }
  return s.empty();
}

bool ParseDecimalReal(std::string_view token, Extended* value) {
  // Needed before strtold, which alone would also accept leading blanks, "inf", "nan" and
  // hexadecimal numbers.
  if (!IsDecimalRealText(token)) return false;
  // The grammar is a subset of strtold's, which rounds correctly.
  const std::string text(token);
  // strtold sets errno on a range error but does not clear it on success, so an old ERANGE could
  // be mistaken for a new one.
  errno = 0;
  char* end = nullptr;
  const Extended v = std::strtold(text.c_str(), &end);
  // strtold expects the decimal point of the current locale; where that is a comma, "1.5" stops at
  // the point and is refused here.
  if (end != text.c_str() + text.size()) return false;
  // ERANGE can also report a magnitude too small to represent; that result is kept, and only an
  // infinite one is refused.
  if (errno == ERANGE && std::isinf(v)) return false;
  *value = v;
  return true;
}

bool ParseDecimalInteger(std::string_view token, long* value) {
  std::string_view s = token;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || DigitRun(s) != s.size()) return false;
  long long v = 0;
  for (char c : s) {
    v = v * 10 + (c - '0');
    // Checked after each digit, so v cannot overflow however long the token is. The bound is one
    // above the largest int to let "-2147483648" through; without its minus sign, the same number
    // fails the range test below.
    if (v > std::numeric_limits<int>::max() + 1LL) return false;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return false;
  *value = static_cast<long>(v);
  return true;
}

TextReader::TextReader(std::string path, LineEnds lineEnds)
    : bytes_(std::move(path)), lineEnds_(lineEnds) {}

std::optional<TextReader> TextReader::OpenIfExists(std::string path, LineEnds lineEnds) {
  std::optional<ByteReader> bytes = ByteReader::OpenIfExists(std::move(path));
  if (!bytes) return std::nullopt;
  return TextReader(std::move(*bytes), lineEnds);
}

TextReader TextReader::FromBytes(std::string name, std::string bytes, LineEnds lineEnds) {
  return TextReader(ByteReader::FromBytes(std::move(name), std::move(bytes)), lineEnds);
}

// Counts a carriage return at once and ignores a line feed directly after it: with kAny, "a\r\nb"
// moves line_ from 1 to 2, not 3.
int TextReader::Get() {
  const int c = bytes_.Get();
  if (c == kCarriageReturn) {
    ++line_;
  } else if (c == kLineFeed && lineEnds_ == LineEnds::kAny && !previousWasCarriageReturn_) {
    ++line_;
  }
  previousWasCarriageReturn_ = c == kCarriageReturn;
  return c;
}

bool TextReader::AtLineEnd() {
  const int c = bytes_.Peek();
  if (c < 0 || c == kCarriageReturn) return true;
  return c == kLineFeed && lineEnds_ == LineEnds::kAny;
}

bool TextReader::SkipToToken() {
  for (;;) {
    while (!bytes_.AtEnd() && bytes_.Peek() <= 32) Get();
    if (bytes_.AtEnd()) return false;
    const bool commentLine = commentLines_ && bytes_.Peek() == '#' && lineOfLastToken_ != line_;
    if (!commentLine) return true;
    SkipLine();
  }
}

// The next byte must already be the start of a token. Line ends have codes below 33, so line_
// cannot change while the token is gathered.
void TextReader::TakeToken() {
  token_.clear();
  tokenLine_ = line_;
  lineOfLastToken_ = line_;
  while (!bytes_.AtEnd() && bytes_.Peek() > 32) token_.push_back(static_cast<char>(Get()));
}

bool TextReader::NextToken() {
  token_.clear();
  if (!SkipToToken()) return false;
  TakeToken();
  return true;
}

// Does not look for comment lines, so a "#" comes back as a token here. On false, *token keeps its
// old value.
bool TextReader::NextTokenOnLine(std::string* token) {
  while (!AtLineEnd() && bytes_.Peek() <= 32) Get();
  if (AtLineEnd()) return false;
  TakeToken();
  *token = token_;
  return true;
}

std::string ShownToken(std::string_view token) {
  std::string shown;
  for (char c : token.substr(0, kLongestTokenShown)) {
    // Unsigned, so that a byte above 127 gives valid indices into kHex: 239 yields 14 and 15,
    // shown as \xEF.
    const auto u = static_cast<unsigned char>(c);
    if (u > 32 && u < 127) {
      shown.push_back(c);
    } else {
      // Show bytes outside printable ASCII (a byte-order mark, binary data)
      // as escapes, so that the message itself stays readable text.
      static const char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown.push_back(kHex[u >> 4]);
      shown.push_back(kHex[u & 15]);
    }
  }
  if (token.size() > kLongestTokenShown) shown += "...";
  return shown;
}

void TextReader::StopOnBadToken() {
  StopRun(RunErrorCode::kInvalidNumericFormat,
          "\"" + ShownToken(token_) + "\" in " + path() + ", line " + std::to_string(tokenLine_));
}

// A 0 from the end of the file looks like a written 0; calling AtEndOfTokens first tells them
// apart.
Extended TextReader::ReadReal() {
  if (!NextToken()) return 0;
  Extended value = 0;
  if (!ParseDecimalReal(token_, &value)) StopOnBadToken();
  return value;
}

long TextReader::ReadInteger() {
  if (!NextToken()) return 0;
  long value = 0;
  if (!ParseDecimalInteger(token_, &value)) StopOnBadToken();
  return value;
}

std::string TextReader::ReadField(int width) {
  std::string field;
  // The cast keeps the comparison signed, so a width of zero or less gives an empty field.
  while (static_cast<int>(field.size()) < width && !AtLineEnd())
    field.push_back(static_cast<char>(Get()));
  return field;
}

void TextReader::SkipLine() {
  while (!AtLineEnd()) Get();
  const int c = Get();
  // Takes the line feed of a pair too; left behind, it would look like an empty line to AtLineEnd
  // under kAny.
  if (c == kCarriageReturn && bytes_.Peek() == kLineFeed) Get();
}
