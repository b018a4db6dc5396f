/*
 * Tests how a run ends and which failures lead there. StopRun and EndProgram throw a RunStop, and
 * RunGuarded catches it at the top, prints a message if there is one and returns the status. Array
 * and file errors travel the same way, so their tests catch RunStop directly and look at its
 * status.
 */
#include "platform/run_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/byte_file.hpp"
#include "platform/indexed_array.hpp"
#include "support/files.hpp"

namespace {

TEST(StopRun, MessageAndStatus) {
  try {
    StopRun(RunErrorCode::kRangeCheckError, "index 500 outside 1 ... 499");
    FAIL();
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 201);
    EXPECT_EQ(stop.message(), "Runtime error 201: range check error: index 500 outside 1 ... 499");
  }
}

TEST(StopRun, EndProgramIsStatusZeroWithoutMessage) {
  try {
    EndProgram();
    FAIL();
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 0);
    EXPECT_TRUE(stop.message().empty());
  }
}

TEST(RunGuarded, TurnsEveryEndIntoAStatus) {
  EXPECT_EQ(RunGuarded([] {}), 0);
  EXPECT_EQ(RunGuarded([] { EndProgram(); }), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGuarded([] { StopRun(RunErrorCode::kInvalidNumericFormat, "x"); }), 106);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Runtime error 106: invalid numeric format: x\n");
  testing::internal::CaptureStderr();
  // An exception other than RunStop also becomes a status: running out of memory is 203.
  EXPECT_EQ(RunGuarded([] { throw std::bad_alloc(); }), 203);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("203"), std::string::npos);
}

// The status depends on errno and on the direction passed in: EIO while reading gives 100, ENOSPC
// while writing gives 101.
TEST(FileErrorCode, Mapping) {
  struct Case {
    int errnoValue;
    bool writing;
    int want;
  };
  const Case cases[] = {
      {ENOENT, false, 2},  {ENOTDIR, false, 3}, {EACCES, true, 5},  {EROFS, true, 5},
      {EISDIR, false, 5},  {EBADF, true, 103},  {EIO, false, 100},  {ENOSPC, true, 101},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(FileErrorCode(c.errnoValue, c.writing)), c.want) << c.errnoValue;
}

TEST(IndexedArray, IndicesOutsideTheRangeStop) {
  OneBased<int, 499> a;
  a[1] = 5;
  a[499] = 7;
  EXPECT_EQ(a[1] + a[499], 12);
  // 0 and 500 are the nearest indices outside 1 ... 499; -1 checks that a negative index is not
  // taken for a large valid one.
  for (long bad : {0L, 500L, -1L}) {
    try {
      a[bad] = 1;
      FAIL() << bad;
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.status(), 201);
    }
  }
}

TEST(ByteFiles, WriteRenameDelete) {
  TempDir dir;
  {
    ByteWriter w(dir.File("a.txt"));
    w.Write("one");
    w.WriteLine();
    w.Put('2');
    w.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("a.txt")), "one\n2");
  WriteFileBytes(dir.File("b.txt"), "old");
  // The target already exists with other contents, so this rename has to replace it.
  RenameFile(dir.File("a.txt"), dir.File("b.txt"));
  EXPECT_EQ(ReadFileBytes(dir.File("b.txt")), "one\n2");
  EXPECT_FALSE(FileExists(dir.File("a.txt")));
  DeleteFile(dir.File("b.txt"));
  EXPECT_FALSE(FileExists(dir.File("b.txt")));
  try {
    DeleteFile(dir.File("b.txt"));
    FAIL();
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 2);
  }
  try {
    ByteWriter w(dir.File("no/such/dir.txt"));
    FAIL();
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 2);
  }
}

TEST(ByteFiles, FullDiskIsAWriteError) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ByteWriter w("/dev/full");
  // Writes to /dev/full fail for lack of space. This short text must stay buffered, because a stop
  // here would be outside the try block; the error is expected from Close.
  w.Write("some text");
  try {
    w.Close();
    FAIL();
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status(), 101);
  }
}

}  // namespace

namespace {

TEST(RunGuarded, ABodyWithAStatusReturnsIt) {
  EXPECT_EQ(RunGuarded(std::function<int()>([] { return 1; })), 1);
  EXPECT_EQ(RunGuarded(std::function<int()>([] { return 0; })), 0);
  testing::internal::CaptureStderr();
  // The lambda has no return statement, so without the explicit int its type would be void and
  // std::function<int()> would not accept it.
  const int status = RunGuarded(std::function<int()>([]() -> int {
    StopRun(RunErrorCode::kDataError, "output.txt, line 3: bad");
  }));
  EXPECT_EQ(status, 65);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Runtime error 65: data error: output.txt, line 3: bad\n");
  testing::internal::CaptureStderr();
  // A RunStop built directly carries its text as it is, without the "Runtime error" prefix that
  // StopRun adds. RunGuarded supplies the line end.
  EXPECT_EQ(RunGuarded(std::function<int()>([]() -> int { throw RunStop(64, "usage"); })), 64);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "usage\n");
}

}  // namespace
