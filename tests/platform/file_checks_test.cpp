/*
 * Tests two checks on a path made before a file is written: where a chain of links ends, and
 * whether what stands there may be replaced. Both work on real links, modes and special files in a
 * temporary folder. A refusal arrives as a RunStop whose message joins the path, the obstacle and
 * the caller's reason.
 */
#include "platform/file_checks.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/run_error.hpp"
#include "support/files.hpp"

namespace {

TEST(FollowLinks, TheFileALinkNames) {
  TempDir dir;
  WriteFileBytes(dir.File("data.txt"), "1 2 3");
  ASSERT_EQ(symlink("data.txt", dir.File("one").c_str()), 0);
  ASSERT_EQ(symlink("one", dir.File("two").c_str()), 0);
  ASSERT_EQ(symlink("none", dir.File("dangling").c_str()), 0);
  // The temporary folder may itself be reached through a link, so the expected path is resolved
  // too. A name that is no link, or a dangling one, comes back exactly as given.
  const std::string real = std::filesystem::canonical(dir.File("data.txt")).string();
  EXPECT_EQ(FollowLinks(dir.File("two")), real);
  EXPECT_EQ(FollowLinks(dir.File("one")), real);
  EXPECT_EQ(FollowLinks(dir.File("data.txt")), dir.File("data.txt"));
  EXPECT_EQ(FollowLinks(dir.File("dangling")), dir.File("dangling"));
  EXPECT_EQ(FollowLinks("relative.txt"), "relative.txt");
}

TEST(StopUnlessReplaceable, WhatAReportMayReplace) {
  TempDir dir;
  WriteFileBytes(dir.File("plain"), "");
  WriteFileBytes(dir.File("read-only"), "");
  ASSERT_EQ(chmod(dir.File("read-only").c_str(), 0444), 0);
  ASSERT_EQ(mkdir(dir.File("directory").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0644), 0);
  struct Case {
    const char* name;
    const char* refusal;  // nullptr: may be replaced
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"plain", nullptr},
      {"read-only", " is read-only; why"},
      {"directory", " is a directory, not a regular file; why"},
      {"fifo", " is a FIFO (named pipe), not a regular file; why"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File(c.name);
    try {
      StopUnlessReplaceable(path, "why");
      EXPECT_EQ(c.refusal, nullptr) << c.name;
    } catch (const RunStop& stop) {
      // Must end the test when null, because the next line appends refusal to a string.
      ASSERT_NE(c.refusal, nullptr) << stop.message();
      EXPECT_EQ(stop.message(), "Runtime error 5: file access denied: " + path + c.refusal);
    }
  }
}

}  // namespace
