#include "pair/observation_scan.hpp"

#include <limits>

#include "platform/text_reader.hpp"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  long line() const { return line_; }

  // True when only separators and comment lines are left.
  bool AtEndOfTokens() {
    SkipToToken();
    return AtEnd();
  }

  // The next token, after the separators and comment lines before it; not
  // found at the end.
  ScannedNumber NextNumber() {
    SkipToToken();
    ScannedNumber number;
    if (AtEnd()) return number;
    number.line = line_;
    const std::string_view token = Token();
    number.valid = ParseDecimalReal(token, &number.value);
    if (!number.valid) number.value = 0;
    number.text = Shown(token);
    return number;
  }

  // The token after the last one on its line, as the file writes it, when
  // there is one (nothing is consumed otherwise).
  bool NextTokenOnLine(std::string* token) {
    while (!AtEnd() && text_[pos_] != kCarriageReturn &&
           static_cast<unsigned char>(text_[pos_]) <= 32)
      Advance();
    if (AtEnd() || text_[pos_] == kCarriageReturn) return false;
    *token = std::string(Token());
    return true;
  }

  // Past the end of the current line: its carriage return and a line feed
  // right after it.
  void SkipLine() {
    while (!AtEnd() && text_[pos_] != kCarriageReturn) Advance();
    if (AtEnd()) return;
    Advance();
    if (!AtEnd() && text_[pos_] == kLineFeed) Advance();
  }

 private:
  void Advance() {
    if (text_[pos_] == kCarriageReturn) {
      ++line_;
      tokenOnLine_ = false;
    }
    ++pos_;
  }

  // Past separators, and past comment lines: a "#" before any token of its
  // line makes the line a comment, wherever a number is looked for.
  void SkipToToken() {
    while (true) {
      while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) <= 32) Advance();
      if (AtEnd() || text_[pos_] != '#' || tokenOnLine_) return;
      SkipLine();
    }
  }

  // The token at pos_, consumed.
  std::string_view Token() {
    const std::size_t start = pos_;
    while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) > 32) Advance();
    tokenOnLine_ = true;
    return text_.substr(start, pos_ - start);
  }

  static std::string Shown(std::string_view token) { return ShownToken(token); }

 public:
  // A token as a listing shows it: at most kLongestScannedToken bytes.
  static std::string ShownToken(std::string_view token) {
    return token.size() <= kLongestScannedToken
               ? std::string(token)
               : std::string(token.substr(0, kLongestScannedToken - 3)) + "...";
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  long line_ = 1;
  bool tokenOnLine_ = false;  // a token of the current line has been read
};

}  // namespace

std::vector<ScannedMeasure> ScanObservationText(std::string_view text) {
  return ScanObservationText(text, std::numeric_limits<std::size_t>::max()).measures;
}

BoundedObservationScan ScanObservationText(std::string_view text, std::size_t most) {
  BoundedObservationScan scan;
  std::vector<ScannedMeasure>& measures = scan.measures;
  Scanner scanner(text);
  while (!scanner.AtEndOfTokens()) {
    if (measures.size() >= most) {
      scan.lineBeyond = scanner.line();
      break;
    }
    ScannedMeasure m;
    for (ScannedNumber& number : m.numbers) {
      number = scanner.NextNumber();
      if (number.line > 0) ++m.found;
    }
    std::string code;
    if (m.found == 3 && scanner.NextTokenOnLine(&code) && code[0] != '#' &&
        !IsDecimalRealText(code))
      m.code = Scanner::ShownToken(code);
    scanner.SkipLine();
    measures.push_back(std::move(m));
  }
  return scan;
}
