#pragma once

#include <string_view>

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing beyond U+10FFFF); the empty text is.
bool IsUtf8(std::string_view s);
