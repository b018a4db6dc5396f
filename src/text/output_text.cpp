/*
 * Makes text of either encoding fit for one-line output, and turns such text back into bytes.
 * OutputText lets AsUtf8 settle the encoding first, then walks the characters and escapes those
 * that must not appear; BytesShownBy undoes the escapes. Counting and cutting step through the
 * text in the same way, so a byte outside a character is one place for both.
 */
#include "text/output_text.hpp"

#include "text/utf8_text.hpp"

namespace {

// The surrogates need no test here: Utf8CharacterAt gives no character for them.
bool ShownAsBytes(unsigned long code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xFFFE || code == 0xFFFF;
}

void AppendHexBytes(std::string& out, std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    out += "\\x";
    // 0x1B gives kHex[1] and kHex[11], "1B"; the unsigned cast above keeps bytes from 0x80 up from
    // becoming negative indices.
    out.push_back(kHex[u >> 4]);
    out.push_back(kHex[u & 15]);
  }
}

}  // namespace

std::string OutputText(std::string_view bytes) {
  const std::string text = AsUtf8(bytes);
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size();) {
    const Utf8Character c = Utf8CharacterAt(text, k);
    // AsUtf8 leaves no byte outside a character; one would be shown as it.
    const std::size_t length = c.length == 0 ? 1 : c.length;
    if (c.length == 0 || ShownAsBytes(c.code)) {
      AppendHexBytes(out, std::string_view(text).substr(k, length));
    } else {
      out.append(text, k, length);
    }
    k += length;
  }
  return out;
}

std::string BytesShownBy(std::string_view text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // The size test keeps both digit reads inside the text; an escape cut short is copied as it
    // stands. For "\x1B" the byte is 1 * 16 + 11 = 27, and k += 3 with the loop's own step passes
    // all four characters.
    if (text.substr(k, 2) == "\\x" && k + 3 < text.size() && digit(text[k + 2]) >= 0 &&
        digit(text[k + 3]) >= 0) {
      bytes.push_back(static_cast<char>(digit(text[k + 2]) * 16 + digit(text[k + 3])));
      k += 3;
    } else {
      bytes.push_back(text[k]);
    }
  }
  return bytes;
}

namespace {

// The byte after the first `count` characters (the size when it has fewer).
std::size_t EndOfCharacters(std::string_view text, std::size_t count) {
  std::size_t k = 0;
  for (std::size_t n = 0; n < count && k < text.size(); ++n) {
    const Utf8Character c = Utf8CharacterAt(text, k);
    k += c.length == 0 ? 1 : c.length;
  }
  return k;
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t k = 0; k < text.size(); ++count) {
    const Utf8Character c = Utf8CharacterAt(text, k);
    k += c.length == 0 ? 1 : c.length;
  }
  return count;
}

std::string LeadingCharacters(std::string_view text, std::size_t longest) {
  return std::string(text.substr(0, EndOfCharacters(text, longest)));
}
