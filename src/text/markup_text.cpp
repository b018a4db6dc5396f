/*
 * Prepares text for markup in a single pass, one UTF-8 character at a time. Escape a text only
 * once: a second pass would escape the ampersands of the first.
 */
#include "text/markup_text.hpp"

#include "text/utf8_text.hpp"

std::string EscapeMarkup(std::string_view text) {
  constexpr const char* kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size();) {
    const Utf8Character character = Utf8CharacterAt(text, k);
    const char c = text[k];
    const unsigned long code = character.code;
    // Length 0 means no well-formed character starts here. Moving on by one byte keeps the loop
    // advancing and lets a valid character right after it be recognized.
    if (character.length == 0) {
      out += kReplacement;
      ++k;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: {
        // A tab has code 9 and fails the range test, so the three permitted controls are admitted
        // by name.
        const bool allowed = (code >= 32 && code != 127 && code != 0xFFFE && code != 0xFFFF) ||
                             c == '\t' || c == '\n' || c == '\r';
        if (allowed) {
          out.append(text.substr(k, character.length));
        } else {
          out += kReplacement;
        }
      }
    }
    k += character.length;
  }
  return out;
}

std::string WithMinusSign(std::string text) {
  if (!text.empty() && text[0] == '-') text.replace(0, 1, "\xE2\x88\x92");
  return text;
}
