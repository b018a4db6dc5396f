#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text encodings of the files the subcommands read: pair.txt is UTF-8, the
// lines of the orbit catalogue are Latin-1 (mostly plain ASCII).

// The character of well-formed UTF-8 that starts at byte `at` of `s`.
//   s   any bytes
//   at  an index below s.size()
// Returns its length in bytes (1 ... 4) and its code point; length 0 (and
// code 0) when the bytes there are no well-formed character (a byte that
// starts none, a cut or overlong form, a surrogate, beyond U+10FFFF).
struct Utf8Character {
  std::size_t length = 0;
  unsigned long code = 0;
};
Utf8Character Utf8CharacterAt(std::string_view s, std::size_t at);

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
bool IsUtf8(std::string_view s);

// True when every byte is a printable ASCII character (32 ... 126): no
// control character, no byte of another encoding.
bool IsPrintableAscii(std::string_view s);

// The text as UTF-8: itself when it is UTF-8 already, otherwise read as
// Latin-1 (each byte the character of its code).
std::string AsUtf8(std::string_view s);

// The Latin-1 bytes of UTF-8 text whose characters are all U+0000 ... U+00FF
// (what AsUtf8 makes of a text that is not UTF-8); nothing for any other
// text.
std::optional<std::string> Latin1Bytes(std::string_view utf8);
