/*
 * Goes through the text once, byte by byte, tracking the line, the column and whether the last
 * byte was a carriage return.
 */
#include "check/control_bytes.hpp"

namespace {

// Listed in a warning; a line of more gives their count beside.
constexpr long kMostListed = 5;

bool IsControlInLine(unsigned char c) { return c < 32 && c != '\t' && c != '\r' && c != '\n'; }

}  // namespace

std::vector<LineControlBytes> ControlBytesInLines(std::string_view text, long lastLine) {
  static const char kHex[] = "0123456789ABCDEF";
  std::vector<LineControlBytes> lines;
  long line = 1;
  long column = 1;
  bool afterCarriageReturn = false;
  for (std::size_t k = 0; k < text.size() && line <= lastLine; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    // Only a carriage return starts a new line; a line feed on its own just takes up a column, so
    // the text must have its line ends normalised first.
    if (c == '\r') {
      ++line;
      column = 1;
      afterCarriageReturn = true;
      continue;
    }
    // A line feed after a carriage return belongs to the line end.
    const bool lineEnd = c == '\n' && afterCarriageReturn;
    afterCarriageReturn = false;
    if (lineEnd) continue;
    if (IsControlInLine(c)) {
      // Bytes come in line order, so comparing with the last entry is enough to keep one entry per
      // line.
      if (lines.empty() || lines.back().line != line) lines.push_back({line, 0, {}});
      LineControlBytes& found = lines.back();
      if (++found.count <= kMostListed) {
        if (!found.shown.empty()) found.shown += ", ";
        // The high and low four bits pick the two digits: byte 27 is 1 and 11, shown as \x1B.
        found.shown += std::string("\\x") + kHex[c >> 4] + kHex[c & 15] + " at column " +
                       std::to_string(column);
      } else if (found.count == kMostListed + 1) {
        found.shown += ", ...";
      }
    }
    ++column;
  }
  return lines;
}
