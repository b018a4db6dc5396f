#pragma once

#include <string>
#include <string_view>

// Text from a file as a one-line message shows it, in double quotes: bytes
// outside printable ASCII (control characters, a carriage return, UTF-8)
// as \xNN, and at most `longest` bytes followed by "..." when there are more.
std::string ShownText(std::string_view text, std::size_t longest = 60);
