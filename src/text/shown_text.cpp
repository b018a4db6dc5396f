/*
 * Quotes bytes for a message; the limit counts bytes taken from the text, so escapes, four
 * characters each, can make the result longer than that.
 */
#include "text/shown_text.hpp"

std::string ShownText(std::string_view text, std::size_t longest) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string shown = "\"";
  for (char c : text.substr(0, longest)) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) {
      shown.push_back(c);
    } else {
      shown += "\\x";
      shown.push_back(kHex[u >> 4]);
      shown.push_back(kHex[u & 15]);
    }
  }
  if (text.size() > longest) shown += "...";
  shown += '"';
  return shown;
}
