/*
 * Decodes UTF-8 and converts between it and Latin-1. Utf8CharacterAt alone decides what is well
 * formed: IsUtf8 and Latin1Bytes advance by the length it returns and give up at length 0, and
 * AsUtf8 converts only what IsUtf8 refuses.
 */
#include "text/utf8_text.hpp"

Utf8Character Utf8CharacterAt(std::string_view s, std::size_t at) {
  const auto c = static_cast<unsigned char>(s[at]);
  std::size_t extra = 0;
  unsigned long code = 0;
  if (c < 0x80) {
    return {1, c};
  } else if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
    code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    code = c & 0x07;
  } else {
    return {};
  }
  if (at + extra >= s.size()) return {};
  for (std::size_t j = 1; j <= extra; ++j) {
    const auto d = static_cast<unsigned char>(s[at + j]);
    if ((d & 0xC0) != 0x80) return {};
    code = (code << 6) | (d & 0x3F);
  }
  // Indexed by the number of continuation bytes: E0 80 80 decodes to 0, below 0x800, and is
  // refused as overlong.
  const unsigned long smallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {extra + 1, code};
}

bool IsUtf8(std::string_view s) {
  for (std::size_t k = 0; k < s.size();) {
    const Utf8Character c = Utf8CharacterAt(s, k);
    if (c.length == 0) return false;
    k += c.length;
  }
  return true;
}

bool IsPrintableAscii(std::string_view s) {
  for (char c : s)
    if (c < 32 || c > 126) return false;
  return true;
}

std::string AsUtf8(std::string_view s) {
  if (IsUtf8(s)) return std::string(s);
  std::string text;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      text += c;
    } else {
      // A code up to 0xFF fits two bytes: 0xE9 becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
      text += static_cast<char>(0xC0 | (u >> 6));
      text += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return text;
}

std::optional<std::string> Latin1Bytes(std::string_view utf8) {
  std::string bytes;
  for (std::size_t k = 0; k < utf8.size();) {
    const Utf8Character c = Utf8CharacterAt(utf8, k);
    if (c.length == 0 || c.code > 0xFF) return std::nullopt;
    bytes.push_back(static_cast<char>(c.code));
    k += c.length;
  }
  return bytes;
}
