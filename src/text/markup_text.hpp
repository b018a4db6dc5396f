#pragma once

#include <string>
#include <string_view>

// Text put into SVG and HTML documents.

// Text escaped for the content of an element and for an attribute value in
// double or single quotes, in XML and in HTML alike: & < > " ' as
// character references; the control characters that XML 1.0 does not
// allow (every one below code 32 but tab, line feed and carriage return,
// and DEL), the noncharacters U+FFFE and U+FFFF, and every byte that is no
// part of a well-formed UTF-8 character as U+FFFD; other UTF-8 is passed
// through as it is. The result is UTF-8 that XML reads, whatever the bytes.
std::string EscapeMarkup(std::string_view text);

// A number's text with a leading "-" replaced by the minus sign U+2212,
// for labels set in type ("−0.05").
std::string WithMinusSign(std::string text);
