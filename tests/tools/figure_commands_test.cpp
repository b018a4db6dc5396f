// orbit-tools plot and residuals, run as the user runs them: the figure on
// standard output or whole in the -o file, the same bytes every time, and
// one line on standard error with the run's status for a folder they
// cannot draw; the orbit of a catalogue line, alone or against the
// folder's measures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/directory_lock.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/tools/svg_readback.hpp"
#include "support/tools/written_run.hpp"
#include "support/text_lines.hpp"

namespace {

// The commands that write an SVG. The page is HTML and has a test of its own.
const char* const kFigureCommands[] = {"plot", "residuals"};

// The name in pair.txt has angle brackets, which must be escaped in the SVG: the document has to
// parse, and the title read back from it must be the name as written.
TEST(FigureCommands, TheFigureOnStandardOutputOrInTheFile) {
  TempDir dir;
  WriteFigureFolder("synthetic-outliers", dir.path());
  WriteFileBytes(dir.File("pair.txt"), "name = ADS 1234 <AB>\n");
  for (const char* command : kFigureCommands) {
    SCOPED_TRACE(command);
    // This run names the folder with -C from elsewhere, and the one below works inside it. Their
    // bytes are compared, so the way the folder is given must leave no trace in the figure.
    const ProgramResult shown = RunOrbitTools({command, "-C", dir.path()}, ".");
    ASSERT_EQ(shown.exitStatus, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(shown.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    pugi::xml_document document;
    EXPECT_EQ(ParseDocument(shown.out, document), "");
    const std::vector<pugi::xml_node> titles = ElementsOfClass(document, "text", "title");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(std::string(titles[0].child_value()), "ADS 1234 <AB>");

    // The file is named after the command, so the two passes of the loop do not write over each
    // other's figure.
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
  // The long form of the option with a relative name: the file is expected in the directory the
  // command runs in.
  const ProgramResult written = RunOrbitTools({"page", "--output", "orbit.html"}, dir.path());
  ASSERT_EQ(written.exitStatus, 0) << written.err;
  EXPECT_EQ(ReadFileBytes(dir.File("orbit.html")), shown.out);
}

TEST(FigureCommands, AFolderWithoutAFigureStops) {
  TempDir dir;
  WriteFigureFolder("gj765.2", dir.path());
  // Kept in memory before the loop, because each pass removes the report and then needs it back
  // for the mismatch.
  const std::string report = ReadFileBytes(dir.File("output.txt"));
  for (const char* command : {"plot", "residuals", "page"}) {
    SCOPED_TRACE(command);
    std::remove(dir.File("output.txt").c_str());
    ProgramResult r = RunOrbitTools({command, "-C", dir.path()}, ".");
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    // With -C the message gives the path of the report; run inside the folder, as in the mismatch
    // below, it gives the bare file name.
    EXPECT_EQ(r.err, "Runtime error 2: file not found: " + dir.File("output.txt") +
                         " not found; run orbit first\n");

    // A report of other measures.
    WriteFileBytes(dir.File("output.txt"), report);
    // One more measure in the input is enough for the report no longer to match. The old contents
    // are read as an argument, before the call writes the file.
    WriteFileBytes(dir.File("input.txt"), ReadFileBytes(dir.File("input.txt")) + "2007.5 100 0.1\n");
    r = RunOrbitTools({command}, dir.path());
    EXPECT_EQ(r.exitStatus, 65);
    EXPECT_EQ(r.err, "Runtime error 65: data error: output.txt does not match input.txt; run "
                     "orbit again\n");
    // Writes the example anew, undoing the added measure. The lock check below and the next
    // command of the loop both need a folder that could be drawn.
    WriteFigureFolder("gj765.2", dir.path());

    // A folder that does not exist has status 3, apart from the 2 of a file missing in an existing
    // folder.
    r = RunOrbitTools({command, "-C", dir.File("missing")}, ".");
    EXPECT_EQ(r.exitStatus, 3) << r.err;

    {
      // The folder is in order here, so the held lock alone accounts for status 5.
      const DirectoryLock run(dir.path(), LockMode::kExclusive);
      r = RunOrbitTools({command}, dir.path());
    }
    EXPECT_EQ(r.exitStatus, 5);
    EXPECT_NE(r.err.find("another run is working in "), std::string::npos) << r.err;
  }
}

// Under POSIX, renaming another file onto this one needs write permission for the directory, not
// for the file, so mode 0444 alone would not protect it from being replaced. The command has to
// refuse by itself, leaving the earlier bytes and no .partial file.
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

TEST(FigureCommands, FromACatalogueLine) {
  TempDir dir;
  WriteFigureFolder("gj765.2", dir.path());
  // The number given to --line is the line of the file counted from 1, headings included, not the
  // number of the orbit.
  const std::string orbits = SourceDir() + "/tests/data/orb6/orbits.txt";

  // The orbit figure shows the orbit of the line alone.
  const ProgramResult plot =
      RunOrbitTools({"plot", "--catalogue-line", orbits, "--line", "15"}, dir.path());
  ASSERT_EQ(plot.exitStatus, 0) << plot.err;
  pugi::xml_document figure;
  ASSERT_EQ(ParseDocument(plot.out, figure), "");
  // The two spaces within the name are kept as they stand in the catalogue.
  EXPECT_EQ(std::string(ElementsOfClass(figure, "text", "title").at(0).child_value()), "BU  101");
  // The folder has measures of its own, but a catalogue line given to plot must keep them out of
  // the figure.
  EXPECT_TRUE(ElementsOfClass(figure, "g", "measure").empty());
  EXPECT_EQ(ElementsOfClass(figure, "path", "orbit").size(), 1u);

  // The residuals are the folder's measures against that orbit: all 17 of
  // input.txt, none excluded.
  const ProgramResult residuals =
      RunOrbitTools({"residuals", "--catalogue-line", orbits, "--line", "15"}, dir.path());
  ASSERT_EQ(residuals.exitStatus, 0) << residuals.err;
  pugi::xml_document panels;
  ASSERT_EQ(ParseDocument(residuals.out, panels), "");
  // A measure is marked twice in this figure, so 17 measures make 34 marks.
  EXPECT_EQ(ElementsOfClass(panels, "g", "residual").size(), 2 * 17u);
  EXPECT_TRUE(ElementsOfClass(panels, "g", "excluded").empty());
  const std::string subtitle = ElementsOfClass(panels, "text", "subtitle").at(0).child_value();
  EXPECT_EQ(subtitle, "Observed \xE2\x88\x92 computed by the orbit of BU  101 (17 measures)");
  // The second subtitle holds the path of the catalogue, which depends on where the sources lie.
  // Its start and its end are therefore compared, and the directory between them is left open.
  const std::string from = ElementsOfClass(panels, "text", "subtitle").at(1).child_value();
  const std::string end = "/orbits.txt, line 15; \xCE\xB8 referred to the equinox of date";
  EXPECT_EQ(from.rfind("from ", 0), 0u) << from;
  EXPECT_EQ(from.substr(from.size() - end.size()), end) << from;
  // An empty list means that no element reaches beyond the view box; compared as a list, a failure
  // prints the offenders.
  EXPECT_EQ(OutsideTheViewBox(panels), std::vector<std::string>{});
  // The title is the pair's, the folder's name without pair.txt.
  EXPECT_EQ(std::string(ElementsOfClass(panels, "text", "title").at(0).child_value()),
            std::filesystem::path(dir.path()).filename().string());
}

TEST(FigureCommands, ACatalogueLineThatCannotBeDrawn) {
  TempDir dir;
  const std::string orbits = SourceDir() + "/tests/data/orb6/orbits.txt";
  const std::string one = dir.File("one.txt");
  WriteFileBytes(one, "\n" + LinesOf(ReadFileBytes(orbits)).at(14) + "\n");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } kCases[] = {
      {{"plot", "--catalogue-line", orbits},
       64,
       "Runtime error 64: usage error: " + orbits +
           " holds 14 orbits, on lines 8 to 21; choose one with --line N\n"},
      {{"residuals", "--catalogue-line", orbits, "--line", "2"},
       64,
       "Runtime error 64: usage error: --line 2: " + orbits +
           ", line 2 holds no orbit; its orbits are on lines 8 to 21\n"},
      {{"plot", "--catalogue-line", one, "--line", "3"},
       64,
       "Runtime error 64: usage error: --line 3: " + one +
           ", line 3 holds no orbit; its orbits are on line 2\n"},
      {{"plot", "--line", "9"}, 64, "orbit-tools: --line requires --catalogue-line"},
      {{"plot", "-C", ".", "--catalogue-line", one}, 64, "--directory excludes --catalogue-line"},
      {{"plot", "--catalogue-line", one, "--line", "0"}, 64, "--line"},
      {{"residuals", "--catalogue-line", one}, 2, "input.txt"},
      {{"plot", "--catalogue-line", dir.File("missing.txt")}, 2, "missing.txt"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args.back());
    const ProgramResult r = RunOrbitTools(c.args, dir.path());
    EXPECT_EQ(r.exitStatus, c.status) << r.err;
    EXPECT_EQ(r.out, "");
    // The message may stand anywhere in standard error, since some cases give no more than an
    // option or a file name.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The only orbit of a file is drawn without --line.
  const ProgramResult alone = RunOrbitTools({"plot", "--catalogue-line", one}, dir.path());
  EXPECT_EQ(alone.exitStatus, 0) << alone.err;
}

TEST(FigureCommands, TheLineOfACatalogueChoosesTheOrbitOfAnEphemerisToo) {
  const std::string orbits = SourceDir() + "/tests/data/orb6/orbits.txt";
  const ProgramResult all = RunOrbitTools(
      {"ephemeris", "--catalogue-line", orbits, "--epochs", "2005", "--format", "csv"}, ".");
  const ProgramResult one = RunOrbitTools({"ephemeris", "--catalogue-line", orbits, "--line", "15",
                                           "--epochs", "2005", "--format", "csv"},
                                          ".");
  ASSERT_EQ(all.exitStatus, 0) << all.err;
  ASSERT_EQ(one.exitStatus, 0) << one.err;
  const std::vector<std::string> allLines = LinesOf(all.out);
  const std::vector<std::string> oneLines = LinesOf(one.out);
  ASSERT_EQ(allLines.size(), 15u);
  // The header, then the orbit of line 15, the eighth of the file.
  EXPECT_EQ(oneLines, (std::vector<std::string>{allLines[0], allLines[8]}));
  EXPECT_EQ(oneLines.at(1).rfind("BU  101,", 0), 0u) << oneLines.at(1);
}

}  // namespace

namespace {

// The README's figure is the orbit figure of the bundled pair, named as its
// page names it; docs/development.md says how to make it again.
TEST(FigureCommands, TheReadmeFigureIsThePlotOfTheBundledPair) {
  // The comparison is byte for byte, so any change to what plot draws for this pair means making
  // the file in docs/figures again.
  TempDir dir;
  WriteFigureFolder("gj765.2", dir.path());
  // Without a name in pair.txt the title would be the name of the temporary folder, and the figure
  // could not match a stored file.
  WriteFileBytes(dir.File("pair.txt"), "name = GJ 765.2\n");
  const ProgramResult plot = RunOrbitTools({"plot", "-C", dir.path()}, ".");
  ASSERT_EQ(plot.exitStatus, 0) << plot.err;
  EXPECT_EQ(ReadFileBytes(SourceDir() + "/docs/figures/gj765.2-orbit.svg"), plot.out);
}

}  // namespace
