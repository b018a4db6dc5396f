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

  // The next token, after the separators before it; not found at the end.
  ScannedNumber NextNumber() {
    while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) <= 32) Advance();
    ScannedNumber number;
    if (AtEnd()) return number;
    number.line = line_;
    const std::size_t start = pos_;
    while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) > 32) Advance();
    const std::string_view token = text_.substr(start, pos_ - start);
    number.valid = ParseDecimalReal(token, &number.value);
    if (!number.valid) number.value = 0;
    number.text = token.size() <= kLongestScannedToken
                      ? std::string(token)
                      : std::string(token.substr(0, kLongestScannedToken - 3)) + "...";
    return number;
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
    if (text_[pos_] == kCarriageReturn) ++line_;
    ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  long line_ = 1;
};

}  // namespace

std::vector<ScannedMeasure> ScanObservationText(std::string_view text) {
  return ScanObservationText(text, std::numeric_limits<std::size_t>::max()).measures;
}

BoundedObservationScan ScanObservationText(std::string_view text, std::size_t most) {
  BoundedObservationScan scan;
  std::vector<ScannedMeasure>& measures = scan.measures;
  Scanner scanner(text);
  while (!scanner.AtEnd()) {
    if (measures.size() >= most) {
      scan.lineBeyond = scanner.line();
      break;
    }
    ScannedMeasure m;
    for (ScannedNumber& number : m.numbers) {
      number = scanner.NextNumber();
      if (number.line > 0) ++m.found;
    }
    scanner.SkipLine();
    measures.push_back(std::move(m));
  }
  return scan;
}
