#include "platform/byte_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/run_error.hpp"
#include "support/files.hpp"

namespace {

// Opening a special file as input stops at once with the file access error
// and names what the file is: it neither waits for a FIFO's writer nor
// reads a device without end.
TEST(ByteReader, OnlyRegularFilesAreRead) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", dir.File("zero").c_str()), 0);
  struct Case {
    std::string path;
    std::string kind;
  };
  const Case cases[] = {
      {dir.File("fifo"), " is a FIFO (named pipe), not a regular file"},
      {dir.File("zero"), " (a link to /dev/zero) is a character device, not a regular file"},
      {"/dev/urandom", " is a character device, not a regular file"},
      {dir.path(), " is a directory, not a regular file"},
  };
  // A reader held by one of them would never return, and the test's time
  // limit would fail it.
  for (const Case& c : cases) {
    try {
      ByteReader reader(c.path);
      FAIL() << c.path << " was opened";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.status(), 5) << c.path;
      EXPECT_NE(stop.message().find(c.path + c.kind), std::string::npos) << stop.message();
    }
  }
  // OpenIfExists tells a missing file from a special one.
  EXPECT_FALSE(ByteReader::OpenIfExists(dir.File("none")).has_value());
  EXPECT_THROW(ByteReader::OpenIfExists(dir.File("fifo")), RunStop);
}

TEST(ByteReader, RewindReadsTheSameFileAgain) {
  TempDir dir;
  const std::string path = dir.File("a.txt");
  WriteFileBytes(path, "12\x1a" "3");
  ByteReader reader(path);
  EXPECT_EQ(reader.Get(), '1');
  // The name now stands for another file; the open one is read again.
  ASSERT_EQ(rename(path.c_str(), dir.File("b.txt").c_str()), 0);
  WriteFileBytes(path, "other");
  reader.Rewind();
  std::string again;
  for (int c = reader.Get(); c >= 0; c = reader.Get()) again.push_back(static_cast<char>(c));
  EXPECT_EQ(again, "12");  // up to the Ctrl-Z, as the first time
}

TEST(ByteWriter, RefusesALinkWhenAskedTo) {
  TempDir dir;
  WriteFileBytes(dir.File("target"), "keep");
  ASSERT_EQ(symlink(dir.File("target").c_str(), dir.File("link").c_str()), 0);
  EXPECT_THROW(ByteWriter(dir.File("link"), ByteWriter::Links::kRefuse), RunStop);
  EXPECT_EQ(ReadFileBytes(dir.File("target")), "keep");
  {
    ByteWriter through(dir.File("link"));
    through.Write("new");
    through.Sync();
    through.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("target")), "new");
}

TEST(ByteWriter, LargeWritesArriveWhole) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  ByteWriter w(dir.File("big"));
  w.Put('<');
  w.Write(bytes);
  w.Put('>');
  w.Close();
  EXPECT_EQ(ReadFileBytes(dir.File("big")), "<" + bytes + ">");
}

}  // namespace
