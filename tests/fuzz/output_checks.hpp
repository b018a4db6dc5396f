#pragma once

// Checks of the fuzz targets on what reaches an output: a terminal, a CSV
// line, a page.

#include <string_view>

#include "text/utf8_text.hpp"

// True when the text is UTF-8 of characters XML 1.0 allows (no control
// character but tab and line ends, neither U+FFFE nor U+FFFF).
inline bool IsXmlText(std::string_view text) {
  for (std::size_t k = 0; k < text.size();) {
    const Utf8Character c = Utf8CharacterAt(text, k);
    if (c.length == 0) return false;
    if (c.code < 32 && c.code != '\t' && c.code != '\n' && c.code != '\r') return false;
    if (c.code == 0xFFFE || c.code == 0xFFFF) return false;
    k += c.length;
  }
  return true;
}

// True when the text holds no byte that a terminal takes for a control
// (every one below 32 and DEL): a message of one line.
inline bool IsTerminalSafeLine(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
  return true;
}
