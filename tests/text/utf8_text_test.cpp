// Text that is UTF-8 already passes; every other text is read as Latin-1.
#include "text/utf8_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Text, WellFormedOrNot) {
  const struct {
    const char* bytes;
    bool utf8;
  } kCases[] = {
      {"plain ASCII", true},
      {"\xC3\xA9t\xC3\xA9", true},         // "été"
      {"\xCE\xB1 Cen", true},              // "α Cen"
      {"\xF0\x9F\x8C\x9F", true},          // U+1F31F, four bytes
      {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF, the last code point
      {"\xE9t\xE9", false},                // Latin-1 "été"
      {"\xC3", false},                     // cut after its first byte
      {"\xC0\x80", false},                 // an overlong form of U+0000
      {"\xE0\x80\xAF", false},             // an overlong form of "/"
      {"\xED\xA0\x80", false},             // a surrogate
      {"\xF4\x90\x80\x80", false},         // beyond U+10FFFF
      {"\xC3\x28", false},                 // a second byte that does not continue
  };
  for (const auto& c : kCases) EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
}

TEST(Utf8Text, LatinOneBecomesUtf8AndUtf8StaysAsItIs) {
  const struct {
    std::string in;
    std::string out;
  } kCases[] = {
      {"BU  137AB", "BU  137AB"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
      {"\xFF", "\xC3\xBF"},
      {"\xA0", "\xC2\xA0"},
      // One byte that is not UTF-8 makes the whole text Latin-1.
      {"\xCE\xB1\xE9", "\xC3\x8E\xC2\xB1\xC3\xA9"},
  };
  for (const auto& c : kCases) EXPECT_EQ(AsUtf8(c.in), c.out) << c.in;
}

TEST(Utf8Text, PrintableAscii) {
  EXPECT_TRUE(IsPrintableAscii(" BU 137AB ~"));
  EXPECT_TRUE(IsPrintableAscii(""));
  for (const char* text : {"a	b", "", "Ã©", ""}) EXPECT_FALSE(IsPrintableAscii(text));
}

}  // namespace
