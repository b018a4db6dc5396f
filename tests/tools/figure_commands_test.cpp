// orbit-tools plot and residuals, run as the user runs them: the figure on
// standard output or whole in the -o file, the same bytes every time, and
// one line on standard error with the run's status for a folder they
// cannot draw.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/directory_lock.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/tools/svg_inspection.hpp"
#include "support/tools/written_run.hpp"

namespace {

const char* const kFigureCommands[] = {"plot", "residuals"};

TEST(FigureCommands, TheFigureOnStandardOutputOrInTheFile) {
  TempDir dir;
  WriteFigureFolder("synthetic-outliers", dir.path());
  WriteFileBytes(dir.File("pair.txt"), "name = ADS 1234 <AB>\n");
  for (const char* command : kFigureCommands) {
    SCOPED_TRACE(command);
    const ProgramResult shown = RunOrbitTools({command, "-C", dir.path()}, ".");
    ASSERT_EQ(shown.exitStatus, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(shown.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    pugi::xml_document document;
    EXPECT_EQ(ParseDocument(shown.out, document), "");
    const std::vector<pugi::xml_node> titles = ElementsOfClass(document, "text", "title");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(std::string(titles[0].child_value()), "ADS 1234 <AB>");

    const std::string file = dir.File(std::string(command) + ".svg");
    const ProgramResult written = RunOrbitTools({command, "-o", file}, dir.path());
    ASSERT_EQ(written.exitStatus, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(ReadFileBytes(file), shown.out) << "the same folder gives the same bytes";
    EXPECT_FALSE(FileExists(file + ".partial"));
  }
}

TEST(FigureCommands, ThePageOnStandardOutputOrInTheFile) {
  TempDir dir;
  WriteFigureFolder("synthetic-outliers", dir.path());
  const ProgramResult shown = RunOrbitTools({"page", "-C", dir.path()}, ".");
  ASSERT_EQ(shown.exitStatus, 0) << shown.err;
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(shown.out.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n", 0), 0u);
  const ProgramResult written = RunOrbitTools({"page", "--output", "orbit.html"}, dir.path());
  ASSERT_EQ(written.exitStatus, 0) << written.err;
  EXPECT_EQ(ReadFileBytes(dir.File("orbit.html")), shown.out);
}

TEST(FigureCommands, AFolderWithoutAFigureStops) {
  TempDir dir;
  WriteFigureFolder("gj765.2", dir.path());
  const std::string report = ReadFileBytes(dir.File("output.txt"));
  for (const char* command : {"plot", "residuals", "page"}) {
    SCOPED_TRACE(command);
    std::remove(dir.File("output.txt").c_str());
    ProgramResult r = RunOrbitTools({command, "-C", dir.path()}, ".");
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Runtime error 2: file not found: " + dir.File("output.txt") +
                         " not found; run orbit first\n");

    // A report of other measures.
    WriteFileBytes(dir.File("output.txt"), report);
    WriteFileBytes(dir.File("input.txt"), ReadFileBytes(dir.File("input.txt")) + "2007.5 100 0.1\n");
    r = RunOrbitTools({command}, dir.path());
    EXPECT_EQ(r.exitStatus, 65);
    EXPECT_EQ(r.err, "Runtime error 65: data error: output.txt does not match input.txt; run "
                     "orbit again\n");
    WriteFigureFolder("gj765.2", dir.path());

    r = RunOrbitTools({command, "-C", dir.File("missing")}, ".");
    EXPECT_EQ(r.exitStatus, 3) << r.err;

    {
      const DirectoryLock run(dir.path(), LockMode::kExclusive);
      r = RunOrbitTools({command}, dir.path());
    }
    EXPECT_EQ(r.exitStatus, 5);
    EXPECT_NE(r.err.find("another run is working in "), std::string::npos) << r.err;
  }
}

TEST(FigureCommands, AResultFileThatCannotBeReplacedStaysAsItWas) {
  TempDir dir;
  WriteFigureFolder("gj765.2", dir.path());
  const std::string file = dir.File("orbit.svg");
  WriteFileBytes(file, "earlier figure\n");
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  const ProgramResult r = RunOrbitTools({"plot", "-o", "orbit.svg"}, dir.path());
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.err, "Runtime error 5: file access denied: orbit.svg is read-only; the result "
                   "replaces it and it must be writable\n");
  EXPECT_EQ(ReadFileBytes(file), "earlier figure\n");
  EXPECT_FALSE(FileExists(file + ".partial"));
}

}  // namespace
