// The one rule of the texts that reach an output, the escaping of markup
// that makes any bytes well-formed, and the CSV mark of texts for
// spreadsheets.
#include "text/output_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "text/csv_line.hpp"
#include "text/markup_text.hpp"
#include "text/utf8_text.hpp"

namespace {

TEST(OutputText, ControlCharactersAndNoncharactersShownAsBytes) {
  const struct {
    std::string in;
    std::string out;
  } kCases[] = {
      {"GJ 765.2", "GJ 765.2"},
      {"\xCE\xB1 Cen", "\xCE\xB1 Cen"},                    // UTF-8 as it is
      {"x\xE9y", "x\xC3\xA9y"},                             // not UTF-8: Latin-1
      {"\x1B]0;pwned\x07", "\\x1B]0;pwned\\x07"},           // a terminal's escape
      {std::string("a\0b", 3), "a\\x00b"},
      {"a\tb\r\nc", "a\\x09b\\x0D\\x0Ac"},
      {"a\x7F", "a\\x7F"},
      {"a\xC2\x85z", "a\\xC2\\x85z"},                       // U+0085, a C1 control
      {"a\xEF\xBF\xBE" "b\xEF\xBF\xBF", "a\\xEF\\xBF\\xBEb\\xEF\\xBF\\xBF"},
      {"a\xEF\xBF\xBD", "a\xEF\xBF\xBD"},                  // U+FFFD itself is text
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},            // U+10FFFF
      {"", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(OutputText(c.in), c.out) << c.in;
    EXPECT_TRUE(IsUtf8(OutputText(c.in))) << c.in;
    EXPECT_EQ(OutputText(OutputText(c.in)), OutputText(c.in)) << "once is enough: " << c.in;
  }
}

TEST(OutputText, CharactersCountedAndCut) {
  EXPECT_EQ(CharacterCount(""), 0u);
  EXPECT_EQ(CharacterCount("abc"), 3u);
  EXPECT_EQ(CharacterCount("\xC3\xA9t\xC3\xA9"), 3u);
  EXPECT_EQ(CharacterCount("\xF0\x9F\x8C\x9F" "a"), 2u);
  EXPECT_EQ(CharacterCount("\xE9\xE9"), 2u);  // a stray byte counts as one
  EXPECT_EQ(LeadingCharacters("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
  EXPECT_EQ(LeadingCharacters("abc", 5), "abc");
  EXPECT_EQ(LeadingCharacters("abc", 0), "");
}

TEST(OutputText, Latin1BytesUndoAsUtf8) {
  for (const std::string bytes : {"x\xE9y", "\xFF\xA0", "plain"})
    EXPECT_EQ(Latin1Bytes(AsUtf8(bytes)).value_or("none"), bytes);
  EXPECT_FALSE(Latin1Bytes("\xCE\xB1").has_value());  // U+03B1 is beyond Latin-1
  EXPECT_FALSE(Latin1Bytes("\xE9").has_value());      // not UTF-8
}

TEST(OutputText, TheBytesItShows) {
  for (const std::string bytes : {"a\x1B]0;t\x07", "n\xEF\xBF\xBE", "\x7F\xC2\x85", "plain"})
    EXPECT_EQ(BytesShownBy(OutputText(bytes)), bytes) << bytes;
  EXPECT_EQ(BytesShownBy("\\x4"), "\\x4");    // cut short: as it stands
  EXPECT_EQ(BytesShownBy("\\x4g"), "\\x4g");  // no hexadecimal digit
  EXPECT_EQ(BytesShownBy("\\x41"), "A");
}

TEST(OutputText, MarkupOfAnyBytesIsWellFormedUtf8) {
  const struct {
    std::string in;
    std::string out;
  } kCases[] = {
      {"x\xE9y", "x\xEF\xBF\xBDy"},                     // a byte of no character
      {"a\xEF\xBF\xBE" "b", "a\xEF\xBF\xBD" "b"},        // U+FFFE
      {"\xEF\xBF\xBF", "\xEF\xBF\xBD"},                  // U+FFFF
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate, byte by byte
      {"\xCE\xB1<&>", "\xCE\xB1&lt;&amp;&gt;"},
      {"\xC2\x85", "\xC2\x85"},                          // XML 1.0 allows U+0085
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(EscapeMarkup(c.in), c.out) << c.in;
    EXPECT_TRUE(IsUtf8(EscapeMarkup(c.in))) << c.in;
  }
}

TEST(CsvLine, TextsMarkedForSpreadsheetsNumbersNot) {
  const struct {
    std::string text;
    std::string marked;
  } kCases[] = {
      {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
      {"+1+2", "'+1+2"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "'\tx"},
      {"\rx", "'\rx"},
      {"'quoted", "''quoted"},
      {"GJ 765.2", "GJ 765.2"},
      {"19464+3344", "19464+3344"},
      {"a=b", "a=b"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SpreadsheetText(c.text), c.marked) << c.text;
    EXPECT_EQ(UnmarkedSpreadsheetText(SpreadsheetText(c.text)), c.text) << c.text;
  }
  // Numbers are not texts: a line of them is written as it stands.
  EXPECT_EQ(CsvLine({SpreadsheetText("-x"), "-0.5", "+1", "1e-3"}), "'-x,-0.5,+1,1e-3\n");
  EXPECT_EQ(CsvLine({SpreadsheetText("=1,2"), "\x1B[2J"}), "\"'=1,2\",\\x1B[2J\n");
}

}  // namespace
