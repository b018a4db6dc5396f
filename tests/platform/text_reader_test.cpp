/*
 * Fixes how decimal tokens are parsed and how a text file is read by number, by field and by line.
 * The parsing tests call two free functions directly; the fixture tests write exact bytes to a
 * temporary file, open a reader on it and check what successive calls return. The reader keeps its
 * place between calls, so an expectation depends on the reads and skips before it. Failures arrive
 * as RunStop, which carries a status and a message.
 */
#include "platform/text_reader.hpp"

#include <gtest/gtest.h>

#include "platform/run_error.hpp"
#include "support/files.hpp"

namespace {

struct ParseCase {
  const char* token;
  bool valid;
  // Compared only when valid is true; the 0 in the rejected rows is a filler.
  Extended value;
};

TEST(ParseDecimalReal, Grammar) {
  const ParseCase cases[] = {
      {"1998.734", true, 1998.734L}, {"-12", true, -12},   {"+3.25", true, 3.25L},
      {"1.", true, 1},               {".5", true, 0.5L},   {"+.5", true, 0.5L},
      {"-.5e1", true, -5},           {"2E-3", true, 2e-3L}, {"7e+2", true, 700},
      {"1e-99999", true, 0},         {"1e", false, 0},     {"1e+", false, 0},
      {".", false, 0},               {"+", false, 0},      {"e5", false, 0},
      {"1,5", false, 0},             {"0x10", false, 0},   {"inf", false, 0},
      {"nan", false, 0},             {"1e99999", false, 0}, {"19x8.5", false, 0},
      {"1.2.3", false, 0},           {"--1", false, 0},    {"1d5", false, 0},
  };
  for (const ParseCase& c : cases) {
    // No row expects -999, so a call that returns true without storing a result fails the
    // comparison below.
    Extended value = -999;
    EXPECT_EQ(ParseDecimalReal(c.token, &value), c.valid) << c.token;
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.token;
    }
  }
}

TEST(ParseDecimalReal, RoundsCorrectly) {
  Extended value = 0;
  ASSERT_TRUE(ParseDecimalReal("0.1", &value));
  EXPECT_EQ(value, 0.1L);  // the compiler's literal is correctly rounded too
}

TEST(ParseDecimalInteger, Grammar) {
  long value = 0;
  EXPECT_TRUE(ParseDecimalInteger("12", &value));
  EXPECT_EQ(value, 12);
  EXPECT_TRUE(ParseDecimalInteger("-3", &value));
  EXPECT_EQ(value, -3);
  EXPECT_TRUE(ParseDecimalInteger("+7", &value));
  EXPECT_EQ(value, 7);
  // 99999999999 would fit a 64-bit long, so the accepted range is narrower than the result type
  // there.
  for (const char* bad : {"3.0", "", "-", "1e2", "99999999999", "2a"})
    EXPECT_FALSE(ParseDecimalInteger(bad, &value)) << bad;
}

class TextReaderTest : public ::testing::Test {
 protected:
  // Each call rewrites the same f.txt. With the default line ends a lone LF does not end a line,
  // so texts with bare LFs need kAny.
  TextReader Open(const std::string& bytes, LineEnds ends = LineEnds::kCarriageReturn) {
    WriteFileBytes(dir.File("f.txt"), bytes);
    return TextReader(dir.File("f.txt"), ends);
  }
  TempDir dir;
};

TEST_F(TextReaderTest, NumbersAreFreeFormatAcrossBlanksAndLineEnds) {
  TextReader r = Open("  1998.5\t270.25\r\n\r\n   0.5 rest\r\n7");
  EXPECT_EQ(r.ReadReal(), 1998.5L);
  EXPECT_EQ(r.ReadReal(), 270.25L);
  EXPECT_EQ(r.ReadReal(), 0.5L);
  // Reading 0.5 stops before " rest"; without this skip ReadInteger would meet that word instead
  // of the 7.
  r.SkipLine();
  EXPECT_EQ(r.ReadInteger(), 7);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.ReadReal(), 0);  // a number sought at the end reads as 0
  EXPECT_EQ(r.ReadInteger(), 0);
}

TEST_F(TextReaderTest, CtrlZEndsTheFile) {
  TextReader r = Open("1 2\x1a 3 4");
  EXPECT_EQ(r.ReadReal(), 1);
  EXPECT_EQ(r.ReadReal(), 2);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.ReadReal(), 0);
}

TEST_F(TextReaderTest, ControlCharactersSeparateTokens) {
  // The literal is split because a hex escape swallows every hex digit after it: "\x015" would be
  // a single character.
  TextReader r = Open("\x01" "5\x1f" "6\x7f");
  EXPECT_EQ(r.ReadReal(), 5);
  // DEL (127) is above 32 and so part of the token.
  EXPECT_THROW(r.ReadReal(), RunStop);
}

struct LineCase {
  const char* bytes;
  LineEnds ends;
  const char* fieldAfterSkip;
  long lineAfterSkip;
};

TEST_F(TextReaderTest, LineEnds) {
  const LineCase cases[] = {
      {"ab\ncd\r\nef", LineEnds::kCarriageReturn, "ef", 2},  // a lone LF is ordinary
      {"ab\ncd\r\nef", LineEnds::kAny, "cd", 2},
      {"ab\rcd", LineEnds::kCarriageReturn, "cd", 2},        // a lone CR ends a line
      {"ab\rcd", LineEnds::kAny, "cd", 2},
      {"ab\r\n\ncd", LineEnds::kCarriageReturn, "\ncd", 2},  // only one LF belongs to the CR
      {"ab\r\n\ncd", LineEnds::kAny, "", 2},
      {"ab", LineEnds::kAny, "", 1},
  };
  for (const LineCase& c : cases) {
    TextReader r = Open(c.bytes, c.ends);
    r.SkipLine();
    EXPECT_EQ(r.ReadField(8), c.fieldAfterSkip) << c.bytes;
    EXPECT_EQ(r.line(), c.lineAfterSkip) << c.bytes;
  }
}

TEST_F(TextReaderTest, FieldsStopAtTheLineEnd) {
  TextReader r = Open("abc\r\nDEFGHIJKLM 5\nx y\n", LineEnds::kAny);
  // Eight characters are asked for and three come back: the line end is not consumed, so SkipLine
  // has to pass it.
  EXPECT_EQ(r.ReadField(8), "abc");
  EXPECT_TRUE(r.AtLineEnd());
  r.SkipLine();
  EXPECT_EQ(r.ReadField(8), "DEFGHIJK");
  // The field goes on where the width of 8 cut the word, and its trailing blank is kept.
  EXPECT_EQ(r.ReadField(3), "LM ");
  EXPECT_EQ(r.ReadInteger(), 5);
  r.SkipLine();
  EXPECT_EQ(r.ReadField(8), "x y");
  r.SkipLine();
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.ReadField(8), "");
}

TEST_F(TextReaderTest, BadTokenNamesTokenFileAndLine) {
  TextReader r = Open("1998.5 10 0.5\r\n19x8.5 20 0.6\r\n");
  for (int i = 0; i < 3; ++i) r.ReadReal();
  r.SkipLine();
  try {
    r.ReadReal();
    // Reached only when nothing was thrown; FAIL records the failure and leaves the test.
    FAIL() << "no error";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 106);
    EXPECT_EQ(stop.message(), "Runtime error 106: invalid numeric format: \"19x8.5\" in " +
                                  dir.File("f.txt") + ", line 2");
  }
}

TEST_F(TextReaderTest, BadTokenShowsNonAsciiBytesEscaped) {
  // The three leading bytes are no separators, so they join the number in one token that cannot be
  // parsed.
  TextReader r = Open("\xEF\xBB\xBF" "1998.5 10 0.5");
  try {
    r.ReadReal();
    FAIL() << "no error";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 106);
    EXPECT_NE(stop.message().find("\"\\xEF\\xBB\\xBF1998.5\""), std::string::npos)
        << stop.message();
  }
}

TEST_F(TextReaderTest, IntegerFieldRejectsAReal) {
  TextReader r = Open("3.5");
  EXPECT_THROW(r.ReadInteger(), RunStop);
}

TEST_F(TextReaderTest, MissingFile) {
  EXPECT_FALSE(TextReader::OpenIfExists(dir.File("none.txt"), LineEnds::kAny).has_value());
  try {
    // The constructor treats a missing file as an error, where OpenIfExists returns an empty
    // optional.
    TextReader r(dir.File("none.txt"), LineEnds::kAny);
    FAIL() << "no error";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 2);
    EXPECT_NE(stop.message().find("none.txt"), std::string::npos);
  }
}

TEST_F(TextReaderTest, ADirectoryCannotBeRead) {
  // Opening and reading share one try block, so the stop may come from either.
  try {
    TextReader r(dir.path(), LineEnds::kAny);
    r.ReadReal();
    FAIL() << "no error";
  } catch (const RunStop& stop) {
    EXPECT_NE(stop.status(), 0);
  }
}

}  // namespace
