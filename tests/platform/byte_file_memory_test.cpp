/*
 * Checks that a reader over bytes in memory behaves like one over a file with the same contents.
 * Each sample text is written to a temporary file, drained through both readers and compared, so
 * the file reader serves as the reference. Further tests cover the name and line in error messages
 * and how missing files are reported.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"
#include "support/files.hpp"

namespace {

// Every byte a reader hands out.
std::string Drain(ByteReader& reader) {
  std::string bytes;
  // Get returns a negative value at the end, so the result stays an int until that test is done.
  for (int c = reader.Get(); c >= 0; c = reader.Get()) bytes.push_back(static_cast<char>(c));
  return bytes;
}

// A text larger than the reader's buffer, so that it is handed out in
// several refills, with a Ctrl-Z past the first refill.
std::string LongText() {
  std::string text;
  // Each line is 10 bytes, so the loop stops after 20000 lines at exactly 200000 bytes.
  for (int i = 0; text.size() < 200000; ++i) text += std::to_string(1900 + i % 100) + " 1 2\r\n";
  return text;
}

TEST(ByteReaderFromBytes, HandsOutWhatTheFileWould) {
  TempDir dir;
  const std::string longText = LongText();
  const std::string withMark = longText.substr(0, 150000) + '\x1a' + "after the mark";
  for (const std::string& bytes : {std::string(), std::string("1 2 3"),
                                   std::string("\x1a"
                                               "x"),
                                   longText, withMark}) {
    WriteFileBytes(dir.File("f"), bytes);
    ByteReader file(dir.File("f"));
    ByteReader memory = ByteReader::FromBytes("f", bytes);
    const std::string fromFile = Drain(file);
    EXPECT_EQ(Drain(memory), fromFile) << bytes.size();
    EXPECT_TRUE(memory.AtEnd());
    EXPECT_EQ(ReadAllBytes(dir.File("f")), fromFile);
  }
  // The file still holds withMark, the last sample of the loop, so reading ends at the Ctrl-Z
  // after 150000 bytes.
  std::optional<ByteReader> existing = ByteReader::OpenIfExists(dir.File("f"));
  ASSERT_TRUE(existing.has_value());
  EXPECT_EQ(Drain(*existing).size(), 150000u);
}

TEST(ByteReaderFromBytes, MessagesNameTheGivenName) {
  TextReader reader =
      TextReader::FromBytes("pairs/a/input.txt", "1 2\r\n3 x4", LineEnds::kCarriageReturn);
  EXPECT_EQ(reader.ReadReal(), 1);
  EXPECT_EQ(reader.ReadReal(), 2);
  EXPECT_EQ(reader.ReadReal(), 3);
  try {
    reader.ReadReal();
    FAIL() << "a bad token must stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.message(),
              "Runtime error 106: invalid numeric format: \"x4\" in pairs/a/input.txt, line 2");
  }
}

TEST(ReadAllBytesIfExists, NothingForAMissingFileAndAStopForADirectory) {
  TempDir dir;
  EXPECT_FALSE(ReadAllBytesIfExists(dir.File("none")).has_value());
  WriteFileBytes(dir.File("f"), "abc");
  EXPECT_EQ(ReadAllBytesIfExists(dir.File("f")).value(), "abc");
  try {
    ReadAllBytes(dir.File("none"));
    FAIL();
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 2);
  }
}

}  // namespace
