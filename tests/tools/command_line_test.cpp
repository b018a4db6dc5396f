// The command line of orbit-tools: help, version, usage errors, -C.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "support/files.hpp"
#include "support/text_lines.hpp"
#include "tools/subcommands.hpp"
#include "support/program_run.hpp"

namespace {

TEST(ToolsCommandLine, HelpAndVersionGoToStandardOutput) {
  TempDir dir;
  ProgramResult r = RunOrbitTools({"--help"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("Usage: orbit-tools [OPTIONS] SUBCOMMAND"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  check "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Exit status:"), std::string::npos) << r.out;

  r = RunOrbitTools({"check", "--help"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_NE(r.out.find("Usage: orbit-tools check [OPTIONS]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("-C,--directory DIR"), std::string::npos) << r.out;

  // The exit statuses once, in the program's help; a subcommand's help names
  // its manual instead.
  EXPECT_EQ(r.out.find("  64 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("man orbit-tools-check; docs/commands/orbit-tools-check.md"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("README"), std::string::npos) << r.out;

  // An option's value is named once ("--name TEXT", not "TEXT:TEXT" or
  // "N:INT in [0 - 255]"), in every subcommand's help.
  r = RunOrbitTools({"import", "table", "--help"}, dir.path());
  EXPECT_NE(r.out.find("--name TEXT "), std::string::npos) << r.out;
  std::vector<std::vector<std::string>> helps = {{"import", "wds", "--help"},
                                                 {"import", "table", "--help"},
                                                 {"import", "inp", "--help"}};
  for (const Subcommand* s : Subcommands()) helps.push_back({s->name, "--help"});
  for (const std::vector<std::string>& help : helps) {
    r = RunOrbitTools(help, dir.path());
    for (const std::string& line : LinesOf(r.out)) {
      if (line.rfind("  -", 0) != 0) continue;
      // A value's name is capitals; a second one after a colon is CLI11's
      // own type name, which says nothing the first does not.
      for (std::size_t colon = line.find(':'); colon != std::string::npos;
           colon = line.find(':', colon + 1))
        EXPECT_FALSE(colon > 0 && colon + 1 < line.size() && std::isupper(line[colon - 1]) &&
                     std::isupper(line[colon + 1]))
            << help[0] << ": " << line;
      EXPECT_EQ(line.find(" in ["), std::string::npos) << help[0] << ": " << line;
    }
  }

  r = RunOrbitTools({"--version"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.out, "orbit-tools " ORBIT_VERSION_FOR_TESTS "\n");
  // Nothing was read or made.
  EXPECT_FALSE(FileExists(dir.File("output.txt")));
}

TEST(ToolsCommandLine, UsageErrorsAreOneLineAndStatus64) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {{}, "orbit-tools: a subcommand is required (see orbit-tools --help)\n"},
      // The list goes on with every other subcommand.
      {{"chek"}, "orbit-tools: unknown subcommand \"chek\"; the subcommands are check"},
      {{"check", "--frobnicate"},
       "orbit-tools: the following argument was not expected: --frobnicate (see orbit-tools "
       "check --help)\n"},
      {{"check", "pairs/x"},
       "orbit-tools: the following argument was not expected: pairs/x (see orbit-tools check "
       "--help)\n"},
      {{"check", "-C"},
       "orbit-tools: --directory: 1 required DIR missing (see orbit-tools check --help)\n"},
      {{"--frobnicate"}, "orbit-tools: a subcommand is required"},
      // A name in capitals keeps them.
      {{"import", "wds"}, "orbit-tools: FILE is required (see orbit-tools import wds --help)\n"},
  };
  TempDir dir;
  for (const auto& c : kCases) {
    const ProgramResult r = RunOrbitTools(c.args, dir.path());
    EXPECT_EQ(r.exitStatus, 64) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

TEST(ToolsCommandLine, TheFolderOptionAndAFolderThatIsNotThere) {
  TempDir dir;
  WriteFileBytes(
      dir.File("input.txt"),
      "2000.5 151.7 0.035\n2001.5 152.7 0.036\n2002.5 153.7 0.036\n2003.5 154.7 0.036\n");
  // The three spellings of the option have to lead to the same folder. The run starts in the root
  // folder, so none of them can succeed by finding input.txt where it stands.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", "-C", dir.path()},
        std::vector<std::string>{"check", "--directory", dir.path()},
        std::vector<std::string>{"check", "--directory=" + dir.path()}}) {
    const ProgramResult r = RunOrbitTools(args, "/");
    EXPECT_EQ(r.exitStatus, 0) << args.back() << r.err;
    EXPECT_EQ(r.out.rfind(dir.File("input.txt") + ": note: 4 measures\n", 0), 0u) << r.out;
  }
  // The folder "none" is never made. The status is again the number of the run-time error.
  const ProgramResult r = RunOrbitTools({"check", "-C", dir.File("none")}, "/");
  EXPECT_EQ(r.exitStatus, 3);
  EXPECT_EQ(r.err, "Runtime error 3: path not found: " + dir.File("none") +
                       " is not a directory (No such file or directory)\n");
}

// A result that cannot be written is a failure, never status 0.
TEST(ToolsCommandLine, StandardOutputThatCannotBeWritten) {
  TempDir dir;
  WriteFileBytes(dir.File("input.txt"), "2000.5 151.7 0.035\n");
  // A shell is needed for the redirection to /dev/full, a Linux device on which every write fails
  // for lack of space. The single quotes keep a path with blanks in one piece. A lone measure
  // would by itself give status 1, so 101 shows that the failed write takes precedence.
  const ProgramResult r = RunProcess(
      "/bin/sh", {"-c", std::string("'") + ORBIT_TOOLS_EXECUTABLE + "' check > /dev/full"},
      dir.path());
  EXPECT_EQ(r.exitStatus, 101) << r.err;
  EXPECT_NE(r.err.find("Runtime error 101: disk write error: standard output"), std::string::npos)
      << r.err;
}

// -o never names a file of the pair read: by its name, through a folder that
// is a link, as a link or a hard link to it. Each refused command leaves
// every file as it was.
TEST(ToolsCommandLine, TheResultMayNotReplaceThePairsOwnFiles) {
  TempDir dir;
  const char* kPairFiles[] = {"input.txt", "output.txt", "pair.txt", "rv.txt", "vesa3.res",
                              "ref10.res"};
  ASSERT_EQ(mkdir(dir.File("p").c_str(), 0755), 0);
  for (const char* name : kPairFiles) WriteFileBytes(dir.File(std::string("p/") + name), name);
  ASSERT_EQ(symlink("p", dir.File("linked").c_str()), 0);
  ASSERT_EQ(link(dir.File("p/input.txt").c_str(), dir.File("hard.txt").c_str()), 0);
  const struct {
    std::vector<std::string> args;
    std::string cwd;
    const char* file;
  } kCases[] = {
      {{"plot", "-o", "input.txt"}, "p", "input.txt"},
      {{"errors", "-o", "output.txt"}, "p", "output.txt"},
      {{"page", "-C", "p", "-o", "p/pair.txt"}, "", "pair.txt"},
      {{"ephemeris", "-C", "p", "--output=./p/rv.txt"}, "", "rv.txt"},
      {{"summary", "-C", "p", "-o", "linked/vesa3.res"}, "", "vesa3.res"},
      {{"residuals", "-C", "linked", "-o", dir.File("p/ref10.res")}, "", "ref10.res"},
      {{"catalogue", "-C", "p", "-o", "hard.txt"}, "", "input.txt"},
  };
  for (const auto& c : kCases) {
    const ProgramResult r = RunOrbitTools(c.args, c.cwd.empty() ? dir.path() : dir.File(c.cwd));
    EXPECT_EQ(r.exitStatus, 64) << c.args.back() << ": " << r.err;
    EXPECT_NE(r.err.find(std::string("is the pair's own ") + c.file), std::string::npos) << r.err;
  }
  for (const char* name : kPairFiles)
    EXPECT_EQ(ReadFileBytes(dir.File(std::string("p/") + name)), name) << name;
  // Another name in the folder is the command's to write.
  const ProgramResult r = RunOrbitTools(
      {"summary", "-C", "p", "--format", "csv", "--header", "-o", "p/summary.csv"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(FileExists(dir.File("p/summary.csv")));
}

}  // namespace
