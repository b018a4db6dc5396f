#include "run/input_normaliser.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "observations/normalised_text.hpp"
#include "platform/run_error.hpp"
#include "support/call_journal.hpp"
#include "support/files.hpp"

namespace {

struct NormaliseCase {
  const char* what;
  std::string in;
  std::string out;
};

// Bytes in, bytes out; each expected file follows by hand from the rules:
// keep up to the last digit and the rest of its line up to its last
// non-blank byte, then the comment lines after it; end with CR LF; then a CR
// before every LF that lacks one (except an LF that is the first character).
const NormaliseCase kCases[] = {
    {"line end, empty line and blanks after the last digit go; one line end stays",
     "1998.5 10 0.5\r\n\r\n   ", "1998.5 10 0.5\r\n"},
    {"bare line feeds get a carriage return",
     "1998.5 10 0.5\n1999.5 20 0.6\n", "1998.5 10 0.5\r\n1999.5 20 0.6\r\n"},
    {"a last line without a line end gets one", "1 2 3\n4 5 6", "1 2 3\r\n4 5 6\r\n"},
    {"a first line feed keeps no carriage return", "\n1 2 3", "\n1 2 3\r\n"},
    {"a line feed after a first line feed gets one", "\n\n1", "\n\r\n1\r\n"},
    {"a lone carriage return stays", "1 2 3\r4 5 6", "1 2 3\r4 5 6\r\n"},
    {"a carriage return and line feed are not doubled", "1 2 3\r\n4 5 6", "1 2 3\r\n4 5 6\r\n"},
    {"a bare line feed before a pair", "1\n\r\n2", "1\r\n\r\n2\r\n"},
    {"no digit: empty file", "no digits here\r\n", ""},
    {"empty file", "", ""},
    {"text after Ctrl-Z goes with it", "1 2 3\r\n4 5 6\x1a" "7 8 9\r\n", "1 2 3\r\n4 5 6\r\n"},
    {"digits only after Ctrl-Z count for nothing", "abc\x1a" "123", ""},
    {"bytes outside ASCII and NUL are copied unchanged",
     std::string("\x00\x01\xff\xfe" "12\n\x80" "7\x90\n", 11),
     std::string("\x00\x01\xff\xfe" "12\r\n\x80" "7\x90\r\n", 13)},
    {"the code after the last measure stays, its trailing blanks go",
     "1 2 3 wsi\n4 5 6  Hei1987a \t\n\n", "1 2 3 wsi\r\n4 5 6  Hei1987a\r\n"},
    {"text on lines after the last digit goes", "1 2 3\nend\n  \nno more\n", "1 2 3\r\n"},
    {"comment lines anywhere stay, their trailing blanks go",
     "# from the catalogue\n1 2 3\n  # second night  \n4 5 6\n# last # line \n",
     "# from the catalogue\r\n1 2 3\r\n  # second night  \r\n4 5 6\r\n# last # line\r\n"},
    {"after the last digit only comment lines stay",
     "1 2 3\r\n\r\nend\r\n\t# one\r\n\r\n#two\x1a# three",
     "1 2 3\r\n\t# one\r\n#two\r\n"},
    {"a file of comments only keeps them", "# nothing measured yet\n\n",
     "# nothing measured yet\r\n"},
    {"a digit in a trailing comment line", "1 2 3\n# seen 2007 \n# end",
     "1 2 3\r\n# seen 2007\r\n# end\r\n"},
    {"a # after the last measure is part of its line", "1 2 3 # a remark\n",
     "1 2 3 # a remark\r\n"},
};

TEST(NormaliseInputFile, BytesInBytesOutAndTwiceIsOnce) {
  for (const NormaliseCase& c : kCases) {
    TempDir dir;
    const std::string input = dir.File("input.txt");
    WriteFileBytes(input, c.in);
    NormaliseInputFile(input);
    EXPECT_EQ(ReadFileBytes(input), c.out) << c.what;
    NormaliseInputFile(input);
    EXPECT_EQ(ReadFileBytes(input), c.out) << c.what << " (second time)";
    EXPECT_FALSE(FileExists(dir.File("input.qvk"))) << c.what;
    EXPECT_FALSE(FileExists(dir.File("input.qvr"))) << c.what;
  }
}

// Kills at any moment leave the original or the rewritten file (one
// rename); a power loss after the rename cannot leave an empty one.
TEST(NormaliseInputFile, TheRewriteIsDurable) {
  TempDir dir;
  const std::string real = std::filesystem::canonical(dir.path()).string();
  WriteFileBytes(dir.File("input.txt"), "1 2 3\n4 5 6\n");
  CallJournal journal;
  NormaliseInputFile(dir.File("input.txt"));
  EXPECT_EQ(journal.calls(),
            (std::vector<std::string>{"fsync " + real + "/input.qvr",
                                      "rename " + real + "/input.qvr " + real + "/input.txt",
                                      "fsync " + real}));
}

// A link stays a link; the file it names is normalised beside itself.
TEST(NormaliseInputFile, ALinkStaysALink) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("data").c_str(), 0755), 0);
  WriteFileBytes(dir.File("data/star.txt"), "1 2 3\n4 5 6\n");
  ASSERT_EQ(symlink("data/star.txt", dir.File("input.txt").c_str()), 0);
  NormaliseInputFile(dir.File("input.txt"));
  struct stat status {};
  ASSERT_EQ(lstat(dir.File("input.txt").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(ReadFileBytes(dir.File("data/star.txt")), "1 2 3\r\n4 5 6\r\n");
  EXPECT_FALSE(FileExists(dir.File("data/star.qvk")));
  EXPECT_FALSE(FileExists(dir.File("data/star.qvr")));
  EXPECT_FALSE(FileExists(dir.File("input.qvk")));
}

// Readers that must not rewrite the file normalise a copy in memory; it must
// be the file the rewrite leaves.
TEST(NormaliseInputFile, TheTextInMemoryIsTheFileOnDisk) {
  for (const NormaliseCase& c : kCases) EXPECT_EQ(NormaliseObservationText(c.in), c.out) << c.what;
}

TEST(NormaliseInputFile, KeepsThePermissionBits) {
  TempDir dir;
  const std::string input = dir.File("input.txt");
  WriteFileBytes(input, "1 2 3\n");
  ASSERT_EQ(chmod(input.c_str(), 0600), 0);
  NormaliseInputFile(input);
  struct stat status {};
  ASSERT_EQ(stat(input.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFileBytes(input), "1 2 3\r\n");
}

int StatusOf(void (*body)(const std::string&), const std::string& arg, std::string* message) {
  try {
    body(arg);
  } catch (const RunStop& stop) {
    *message = stop.message();
    return stop.status();
  }
  return 0;
}

TEST(NormaliseInputFile, MissingFileStopsBeforeAnythingIsMade) {
  TempDir dir;
  std::string message;
  EXPECT_EQ(StatusOf(NormaliseInputFile, dir.File("input.txt"), &message), 2);
  EXPECT_NE(message.find("input.txt"), std::string::npos) << message;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The permission bits decide, so this holds for the superuser too, whom the
// system would let write the file.
TEST(NormaliseInputFile, ReadOnlyFileIsLeftAlone) {
  TempDir dir;
  const std::string input = dir.File("input.txt");
  WriteFileBytes(input, "1 2 3\n\n");
  ASSERT_EQ(chmod(input.c_str(), 0444), 0);
  std::string message;
  EXPECT_EQ(StatusOf(NormaliseInputFile, input, &message), 5);
  EXPECT_EQ(message, "Runtime error 5: file access denied: " + input +
                         " is read-only; it is rewritten in place and must be writable");
  EXPECT_EQ(ReadFileBytes(input), "1 2 3\n\n");
  EXPECT_FALSE(FileExists(dir.File("input.qvk")));
  EXPECT_FALSE(FileExists(dir.File("input.qvr")));
}

// The temporaries take their base from the last path component: in a
// directory "x.y" they are x.y/input.qvk and x.y/input.qvr, not x.qvk. A
// directory in the way of the cut copy shows where it is made, and that a
// cut copy that cannot be made leaves the file untouched.
TEST(NormaliseInputFile, TemporariesSitBesideTheFile) {
  TempDir dir;
  const std::string sub = dir.File("x.y");
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  const std::string input = sub + "/input.txt";
  WriteFileBytes(input, "1 2 3\n");
  NormaliseInputFile(input);
  EXPECT_EQ(ReadFileBytes(input), "1 2 3\r\n");
  EXPECT_FALSE(FileExists(dir.File("x.qvk")));

  WriteFileBytes(input, "4 5 6\n");
  ASSERT_EQ(mkdir((sub + "/input.qvk").c_str(), 0755), 0);
  std::string message;
  EXPECT_EQ(StatusOf(NormaliseInputFile, input, &message), 5);
  EXPECT_NE(message.find(sub + "/input.qvk"), std::string::npos) << message;
  EXPECT_EQ(ReadFileBytes(input), "4 5 6\n");
}

TEST(NormaliseInputFile, RepairedCopyThatCannotBeMadeLeavesTheFileUntouched) {
  TempDir dir;
  const std::string input = dir.File("input.txt");
  WriteFileBytes(input, "1 2 3\n4 5 6\n");
  ASSERT_EQ(mkdir(dir.File("input.qvr").c_str(), 0755), 0);
  std::string message;
  EXPECT_EQ(StatusOf(NormaliseInputFile, input, &message), 5);
  EXPECT_NE(message.find("input.qvr"), std::string::npos) << message;
  EXPECT_EQ(ReadFileBytes(input), "1 2 3\n4 5 6\n");
  // The temporary made before the failure is removed again.
  EXPECT_FALSE(FileExists(dir.File("input.qvk")));
}

TEST(NormaliseInputFile, NameWithoutDotAndNamesThatWouldBeTheirOwnTemporary) {
  TempDir dir;
  WriteFileBytes(dir.File("data"), "7 8 9 \n");
  NormaliseInputFile(dir.File("data"));
  EXPECT_EQ(ReadFileBytes(dir.File("data")), "7 8 9\r\n");

  for (const char* name : {"input.qvk", "input.qvr"}) {
    WriteFileBytes(dir.File(name), "1 2 3\n");
    std::string message;
    EXPECT_EQ(StatusOf(NormaliseInputFile, dir.File(name), &message), 5) << name;
    EXPECT_EQ(ReadFileBytes(dir.File(name)), "1 2 3\n") << name;
  }
}

// An unwritable directory: only a process that the permission bits stop can
// see it; the superuser writes anyway. The check is made by trying.
TEST(NormaliseInputFile, UnwritableDirectoryLeavesTheFileUntouched) {
  TempDir dir;
  const std::string input = dir.File("input.txt");
  WriteFileBytes(input, "1 2 3\n");
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  const std::string probe = dir.File("probe");
  if (FILE* f = std::fopen(probe.c_str(), "wb")) {
    std::fclose(f);
    std::remove(probe.c_str());
    chmod(dir.path().c_str(), 0755);
    GTEST_SKIP() << "this process may write into a directory without write permission";
  }
  std::string message;
  EXPECT_EQ(StatusOf(NormaliseInputFile, input, &message), 5);
  EXPECT_NE(message.find("input.qvk"), std::string::npos) << message;
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(ReadFileBytes(input), "1 2 3\n");
}

TEST(IsDecimalDigit, ExactlyTheTenDigits) {
  int digits = 0;
  for (int c = 0; c < 256; ++c) {
    const bool digit = IsDecimalDigit(static_cast<char>(c));
    EXPECT_EQ(digit, c >= '0' && c <= '9') << c;
    digits += digit ? 1 : 0;
  }
  EXPECT_EQ(digits, 10);
}

}  // namespace
