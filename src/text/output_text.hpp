#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one rule for a text of the files and options read (a pair's name, a
// folder's name, a designation, a message) that reaches an output: the
// terminal, a listing, CSV, JSON, a page or a figure.

// The text as an output writes it: valid UTF-8 of characters that XML 1.0
// allows and that show on one line. A text that is not UTF-8 is read as
// Latin-1 (AsUtf8); then each control character (U+0000 ... U+001F,
// U+007F ... U+009F; a tab and a line end too) and each of the
// noncharacters U+FFFE and U+FFFF is written as \xNN, one per byte of its
// UTF-8, as messages show bytes ("\x1B", "\xEF\xBF\xBE"). Any other UTF-8
// text is returned as it is.
std::string OutputText(std::string_view text);

// The bytes a text of OutputText may have come from: each \xNN (two
// hexadecimal digits, upper case) as the byte it shows, the rest as it
// stands. (A text that held "\x41" itself reads as "A": a reader tries the
// text as it stands first.)
std::string BytesShownBy(std::string_view text);

// The most characters of a pair's name (pair.txt's "name", import --name),
// and of the name of the file its measures came from (pair.txt's "source").
inline constexpr std::size_t kLongestName = 200;
inline constexpr std::size_t kLongestSourceName = 255;
// The most characters of the message of a run (summary --run-message).
inline constexpr std::size_t kLongestRunMessage = 1000;

// The characters of UTF-8 text (code points; a byte that is no part of a
// well-formed character counts as one).
std::size_t CharacterCount(std::string_view text);

// The first `longest` characters of UTF-8 text (all of it when it has no
// more).
std::string LeadingCharacters(std::string_view text, std::size_t longest);
