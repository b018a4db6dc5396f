#pragma once

#include <string>
#include <string_view>

// Text encodings of the files the subcommands read: pair.txt is UTF-8, the
// lines of the orbit catalogue are Latin-1 (mostly plain ASCII).

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
bool IsUtf8(std::string_view s);

// True when every byte is a printable ASCII character (32 ... 126): no
// control character, no byte of another encoding.
bool IsPrintableAscii(std::string_view s);

// The text as UTF-8: itself when it is UTF-8 already, otherwise read as
// Latin-1 (each byte the character of its code).
std::string AsUtf8(std::string_view s);
