#include "pair/observation_scan.hpp"

#include "platform/text_reader.hpp"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  // The next token, after the separators before it; not found at the end.
  ScannedNumber NextNumber() {
    while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) <= 32) Advance();
    ScannedNumber number;
    if (AtEnd()) return number;
    number.line = line_;
    const std::size_t start = pos_;
    while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) > 32) Advance();
    number.text = std::string(text_.substr(start, pos_ - start));
    number.valid = ParseDecimalReal(number.text, &number.value);
    if (!number.valid) number.value = 0;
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
  std::vector<ScannedMeasure> measures;
  Scanner scanner(text);
  while (!scanner.AtEnd()) {
    ScannedMeasure m;
    for (ScannedNumber& number : m.numbers) {
      number = scanner.NextNumber();
      if (number.line > 0) ++m.found;
    }
    scanner.SkipLine();
    measures.push_back(std::move(m));
  }
  return measures;
}
