// orbit-tools import, run as the user runs it: the excerpt of the data
// service's measures file and a table become pair folders that orbit and
// the other subcommands take; existing files are kept unless told; the
// command lines it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pair/pair_info.hpp"
#include "support/extended_expect.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/readme_blocks.hpp"

namespace {

// The program under test runs inside a temporary directory, so the excerpt is named from the
// source tree and not relative to the working directory. The same string is expected back at the
// start of the report and of the data errors, so tests compare against this function instead of
// writing the path out.
std::string ExcerptPath() { return SourceDir() + "/tests/data/wds/wds18540+3723-excerpt.txt"; }

// The 22 measures of the excerpt with a position, as its lines write them.
const char* const kExcerptMeasures[] = {
    "1873.44 140. 1.5",       "1875.33 123.8 1.15",   "1875.68 123.9 1.15",
    "1880.44 127.8 1.10",     "1888.776 127.8 1.17",  "1910.806 136.7 1.24",
    "1959.66 150.0 1.36",     "1961.726 148.4 1.50",  "1991.525 157.5 1.55",
    "1991.61 157.5 1.529",    "1991.658 158.8 1.55",  "1996.634 159.5 1.55",
    "1997.4716 160.5 1.556",  "1998.58 159.0 1.52",   "2005.792 161.6 1.534",
    "2015.5 164.062 1.58300", "2015.50 163.2 1.62",   "2016.0 164.18 1.58405",
    "2019.875 165.311 1.593", "2020.609 202.6 1.074", "2022.3288 166.52 1.566",
    "2024.477 166.5 1.599"};

// The codes import writes after rho for those measures: the reference of
// each line, and for the second sigma of WSI1997 (an error stated) a mark.
const char* const kExcerptCodes[] = {
    "Bu_1873d", "D__1883", "Sp_1888",  "Bu_1883", "Tar1890",  "Bow1911", "JDH1961", "Jkn1964",
    "WSI1997",  "TYC2000a", "WSI19972", "WSI1999b", "Msn2026", "ADP2004", "Sca2008a", "Mug2020",
    "StJ2015",  "ElB2021",  "Hwl2021",  "Lst2021",  "Clf2022", "FSU2025"};

// The measure lines of input.txt: every line after the header comment that
// says where they came from.
std::vector<std::string> MeasureLinesOf(const std::string& input) {
  std::vector<std::string> lines = LinesOf(input);
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return lines;
  EXPECT_EQ(lines.front().rfind("# imported by orbit-tools from ", 0), 0u) << lines.front();
  lines.erase(lines.begin());
  return lines;
}

// The lines of input.txt without the codes after rho: "epoch theta rho".
std::vector<std::string> PositionsOf(const std::string& input) {
  std::vector<std::string> lines;
  for (const std::string& line : MeasureLinesOf(input)) {
    const std::vector<std::string> words = WordsOf(line);
    lines.push_back(words.size() < 3 ? line : words[0] + " " + words[1] + " " + words[2]);
  }
  return lines;
}

TEST(ImportCommand, TheExcerptBecomesAPairFolder) {
  const TempDir dir;
  const ProgramResult r =
      RunOrbitTools({"import", "wds", ExcerptPath(), "-o", "bu137"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind(ExcerptPath() + ": 26 measure lines read, 22 used, 4 skipped\n", 0), 0u)
      << r.err;
  EXPECT_NE(r.err.find("\nwrote bu137/input.txt (22 measures) and bu137/pair.txt\n"),
            std::string::npos)
      << r.err;
  const std::string input = ReadFileBytes(dir.File("bu137/input.txt"));
  EXPECT_EQ(PositionsOf(input),
            std::vector<std::string>(std::begin(kExcerptMeasures), std::end(kExcerptMeasures)));
  std::vector<std::string> codes;
  for (const std::string& line : MeasureLinesOf(input)) codes.push_back(WordsOf(line).back());
  EXPECT_EQ(codes, std::vector<std::string>(std::begin(kExcerptCodes), std::end(kExcerptCodes)));
  EXPECT_TRUE(FileExists(dir.File("bu137/vesa3.res")));
  EXPECT_TRUE(FileExists(dir.File("bu137/ref10.res")));

  // The summary line's position, as pair.txt's reader takes it.
  const std::string pairText = ReadFileBytes(dir.File("bu137/pair.txt"));
  const PairInfo info = ParsePairInfo("pair.txt", pairText);
  EXPECT_EQ(info.wds.value(), "18540+3723");
  EXPECT_EQ(info.source.value(), "wds18540+3723-excerpt.txt");
  EXPECT_EXT_NEAR((18 + 53 / 60.0L + 57.56L / 3600) * 15, info.raDegrees.value(), 1e-15L);
  EXPECT_EXT_NEAR(37 + 22 / 60.0L + 49.7L / 3600, info.decDegrees.value(), 1e-15L);

  // The published orbit read back from the comments equals the file's
  // element line and its "+/-" line, word for word.
  const std::vector<std::string> excerpt = LinesOf(ReadFileBytes(ExcerptPath()));
  const std::vector<std::string> elements = WordsOf(excerpt[44]);  // BU 137AB 1135.7351 y ...
  const std::vector<std::string> errors = WordsOf(excerpt[45]);    // +/- 534.7085 ...
  ASSERT_EQ(elements.size(), 14u);
  ASSERT_EQ(errors.size(), 8u);
  const std::vector<std::string> fileValues = {elements[2] + " " + elements[3],
                                               elements[4] + " " + elements[5],
                                               elements[6],
                                               elements[7],
                                               elements[8] + " " + elements[9],
                                               elements[10],
                                               elements[11]};
  // "#   NAME = VALUE [UNIT] +/- ERROR"
  std::vector<std::string> names, values, errs;
  for (const std::string& line : LinesOf(pairText)) {
    const std::vector<std::string> w = WordsOf(line);
    if (w.size() < 5 || w[0] != "#" || w[2] != "=" || w[w.size() - 2] != "+/-") continue;
    names.push_back(w[1]);
    values.push_back(w.size() == 7 ? w[3] + " " + w[4] : w[3]);
    errs.push_back(w.back());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"P", "a", "i", "Node", "T", "e", "omega"}));
  EXPECT_EQ(values, fileValues);
  EXPECT_EQ(errs, std::vector<std::string>(errors.begin() + 1, errors.end()));
  EXPECT_NE(pairText.find("# orbit BU  137AB, reference Izm2019, grade 5"), std::string::npos);

  // The folder is a pair that check finds nothing wrong with.
  const ProgramResult check = RunOrbitTools({"check", "-C", "bu137"}, dir.path());
  EXPECT_EQ(check.exitStatus, 0) << check.out;
  EXPECT_NE(check.out.find("input.txt: note: 22 measures"), std::string::npos) << check.out;
}

// The README's examples of the report and of pair.txt are what an import of
// the excerpt writes.
TEST(ImportCommand, TheReadmeExamples) {
  const std::vector<std::string> report = DocCodeBlockAfter("On standard error it reports");
  const std::vector<std::string> pairTxt = DocCodeBlockAfter("`pair.txt` of the example:");
  ASSERT_FALSE(report.empty());
  ASSERT_FALSE(pairTxt.empty());
  const TempDir dir;
  WriteFileBytes(dir.File("wds18540+3723.txt"), ReadFileBytes(ExcerptPath()));
  const ProgramResult r =
      RunOrbitTools({"import", "wds", "wds18540+3723.txt", "-o", "pairs/bu137"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // The lines on the weights are those of docs/weights.md; the README's
  // example shows the rest.
  std::vector<std::string> measureLines;
  for (const std::string& line : LinesOf(r.err))
    if (line.rfind("  weights: ", 0) != 0 && line.rfind("  reference ", 0) != 0 &&
        line.find("/vesa3.res and ") == std::string::npos)
      measureLines.push_back(line);
  EXPECT_EQ(measureLines, report);
  EXPECT_EQ(LinesOf(ReadFileBytes(dir.File("pairs/bu137/pair.txt"))), pairTxt);
}

// Each usable line of the excerpt gets the sigma its line states (the
// larger of the error of rho and rho times the error of theta) or, without
// one, that of its technique, under its reference's code; check lists them.
TEST(ImportCommand, TheExcerptsSigmasAndCodesAsTheFileStatesThem) {
  const TempDir dir;
  ASSERT_EQ(RunOrbitTools({"import", "wds", ExcerptPath(), "-o", "p"}, dir.path()).exitStatus, 0);
  const std::vector<std::string> classTable = LinesOf(ReadFileBytes(dir.File("p/vesa3.res")));
  const std::vector<std::string> referenceTable = LinesOf(ReadFileBytes(dir.File("p/ref10.res")));
  auto has = [](const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  const char* const kStated[] = {
      "WSI19972 1 0 0.014 ",    // 1991.658: theta error 0.5 deg at 1.55" (rho error 0.01)
      "WSI1999b 1 0 0.02 ",     // rho error 0.02 over 0.3 deg at 1.55"
      "Mug2020_ 1 0 0.000083 ",  // 0.003 deg at 1.583" over the rho error 0.00007
      "ElB2021_ 1 0 0.00002 ",  // theta error 0.00: the rho error alone
      "Hwl2021_ 1 0 0.056 ",    // 2 deg at 1.593"
      "FSU2025_ 1 0 0.026 ",    // 0.926 deg at 1.599"
  };
  for (const char* line : kStated) EXPECT_TRUE(has(classTable, line)) << line;
  const char* const kByTechnique[] = {
      "Tar1890_ 1 ",  // Mb, micrometer: class 1, 0.1"
      "WSI1997_ 4 ",  // Su, speckle: class 4, 0.005"
      "TYC2000a 3 ",  // Ht, Hipparcos and Tycho: 0.01"
      "ADP2004_ 2 ",  // C, CCD: 0.05"
  };
  for (const char* line : kByTechnique) EXPECT_TRUE(has(referenceTable, line)) << line;
  EXPECT_EQ(classTable.front(), "allmal 1 0 0 0.1  class 1: measures without a code too");

  const ProgramResult check = RunOrbitTools({"check", "-C", "p"}, dir.path());
  EXPECT_EQ(check.exitStatus, 0) << check.out;
  for (const char* note :
       {"p/vesa3.res:6: note: code WSI19972: sigma 0.014 arcsec, its own line; 1 measure, weight ",
        "p/ref10.res:5: note: code TAR1890_: sigma 0.1 arcsec, class 1 (p/vesa3.res line 1); 1 "
        "measure, weight ",
        "p/vesa3.res:4: note: class 4: sigma 0.005 arcsec, 4 measures of 4 codes\n",
        "p/input.txt: note: 22 codes: each measure weighs 1/sigma^2 of its code's sigma"})
    EXPECT_NE(check.out.find(note), std::string::npos) << note << "\n" << check.out;
}

// A code that no table names is warned about; --no-weights writes neither
// codes nor tables.
TEST(ImportCommand, ACodeNoTableNamesAndNoWeights) {
  const TempDir dir;
  ASSERT_EQ(RunOrbitTools({"import", "wds", ExcerptPath(), "-o", "p"}, dir.path()).exitStatus, 0);
  std::string input = ReadFileBytes(dir.File("p/input.txt"));
  input += "2025.5 167.0 1.60 New2026\n";
  WriteFileBytes(dir.File("p/input.txt"), input);
  const ProgramResult check = RunOrbitTools({"check", "-C", "p"}, dir.path());
  EXPECT_EQ(check.exitStatus, 1) << check.out;
  EXPECT_NE(check.out.find("p/input.txt: warning: the code NEW2026_ (1 measure) is named by no "
                           "line of vesa3.res or ref10.res, so it takes class 1 (sigma 0.1 "
                           "arcsec)"),
            std::string::npos)
      << check.out;

  ASSERT_EQ(
      RunOrbitTools({"import", "wds", ExcerptPath(), "-o", "q", "--no-weights"}, dir.path())
          .exitStatus,
      0);
  EXPECT_EQ(MeasureLinesOf(ReadFileBytes(dir.File("q/input.txt"))),
            std::vector<std::string>(std::begin(kExcerptMeasures), std::end(kExcerptMeasures)));
  EXPECT_FALSE(FileExists(dir.File("q/vesa3.res")));
  EXPECT_FALSE(FileExists(dir.File("q/ref10.res")));
}

TEST(ImportCommand, SelectsByTechniqueAndFlag) {
  const struct {
    std::vector<std::string> options;
    std::size_t measures;
    const char* absent;  // a measure that is not imported
  } kCases[] = {
      {{"--exclude-flags", "q"}, 21, "2020.609 202.6 1.074"},
      {{"--techniques", "S*", "--exclude-flags", "q,:"}, 5, "1991.525 157.5 1.55"},
      {{"--exclude-techniques", "Ma,Mb,Mc,Mr"}, 14, "1873.44 140. 1.5"},
  };
  for (const auto& c : kCases) {
    const TempDir dir;
    std::vector<std::string> args = {"import", "wds", ExcerptPath(), "-o", "p"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramResult r = RunOrbitTools(args, dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> lines = PositionsOf(ReadFileBytes(dir.File("p/input.txt")));
    EXPECT_EQ(lines.size(), c.measures) << c.options[1];
    EXPECT_EQ(std::find(lines.begin(), lines.end(), c.absent), lines.end()) << c.options[1];
  }
}

TEST(ImportCommand, KeepsAnExistingPairUnlessTold) {
  const TempDir dir;
  WriteFileBytes(dir.File("input.txt"), "2000 10 1\n");
  ProgramResult r = RunOrbitTools({"import", "wds", ExcerptPath(), "-o", "."}, dir.path());
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.err,
            "Runtime error 5: file access denied: input.txt exists, and an import replaces "
            "the files it writes only when told to (--force); nothing was written\n");
  EXPECT_EQ(ReadFileBytes(dir.File("input.txt")), "2000 10 1\n");
  EXPECT_FALSE(FileExists(dir.File("pair.txt")));

  r = RunOrbitTools({"import", "wds", ExcerptPath(), "-o", ".", "--force"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(MeasureLinesOf(ReadFileBytes(dir.File("input.txt"))).size(), 22u);
}

TEST(ImportCommand, ATableWithItsHeaderOrNamedColumns) {
  const TempDir dir;
  WriteFileBytes(dir.File("mine.csv"),
                 "Epoch,PA,Sep,Ref\n1993.351,151.7,0.035,Hor2011\n1993.844,,0.052,x\n"
                 "1994.713,285.1,0.129,y\n1997.789,303.0,0.166,z\n");
  ProgramResult r = RunOrbitTools(
      {"import", "table", "mine.csv", "-o", "gj765.2", "--name", "GJ 765.2"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err,
            "mine.csv: 4 measure lines read, 3 used, 1 skipped\n"
            "  skipped, no theta: 1 (line 3)\n"
            "wrote gj765.2/input.txt (3 measures) and gj765.2/pair.txt\n");
  // A reference column without sigmas: the codes, but no weight tables.
  EXPECT_EQ(ReadFileBytes(dir.File("gj765.2/input.txt")),
            "# imported by orbit-tools from mine.csv\n"
            "1993.351 151.7 0.035 Hor2011\n1994.713 285.1 0.129 y\n1997.789 303.0 0.166 z\n");
  EXPECT_FALSE(FileExists(dir.File("gj765.2/vesa3.res")));
  EXPECT_EQ(ReadFileBytes(dir.File("gj765.2/pair.txt")),
            "# imported by orbit-tools from mine.csv\nname = GJ 765.2\nsource = mine.csv\n");

  WriteFileBytes(dir.File("plain.txt"), "0.035 1993.351 151.7\n0.052 1993.844 264.7\n");
  r = RunOrbitTools({"import", "table", "plain.txt", "-o", "p", "--columns", "rho,epoch,theta"},
                    dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(dir.File("p/input.txt")),
            "# imported by orbit-tools from plain.txt\n1993.351 151.7 0.035\n1993.844 264.7 0.052\n");
}

TEST(ImportCommand, RefusedFilesAndCommandLines) {
  const TempDir dir;
  WriteFileBytes(dir.File("mas.txt"), "epoch theta rho\n1993.3 151.7 35\n1994.7 285.1 129\n");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;  // the start of the one line on standard error
  } kCases[] = {
      {{"import", "wds", "missing.txt", "-o", "p"},
       2,
       "Runtime error 2: file not found: missing.txt (opening for reading"},
      {{"import", "table", "mas.txt", "-o", "p"},
       65,
       "Runtime error 65: data error: mas.txt: every separation exceeds 20 arcsec"},
      {{"import", "wds", "mas.txt", "-o", "p"},
       65,
       "Runtime error 65: data error: mas.txt: no MEASURES section"},
      {{"import", "wds", ExcerptPath(), "-o", "p", "--techniques", "X"},
       65,
       "Runtime error 65: data error: " + ExcerptPath() + ": none of its 26 measure lines"},
      {{"import"}, 64, "orbit-tools: a subcommand is required (see orbit-tools import --help)"},
      {{"import", "wds", ExcerptPath()}, 64, "orbit-tools: --output is required"},
      {{"import", "wds", ExcerptPath(), "-o", "p", "--exclude-flags", "qP"},
       64,
       "orbit-tools: --exclude-flags: a flag is one character: qP"},
      {{"import", "table", "mas.txt", "-o", "p", "--columns", "epoch,dist,theta"},
       64,
       "orbit-tools: --columns: not a column name (epoch, theta, rho, sigma, reference, -): dist"},
      {{"import", "table", "mas.txt", "-o", "p", "--name", "a\nname = b"},
       64,
       "orbit-tools: --name: a name holds no control character"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    const ProgramResult r = RunOrbitTools(c.args, dir.path());
    EXPECT_EQ(r.exitStatus, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_FALSE(FileExists(dir.File("p")));
  }
}

// The spaces around the names match entries in the list of subcommands, not the words inside
// running text.
TEST(ImportCommand, HelpNamesBothSources) {
  const TempDir dir;
  ProgramResult r = RunOrbitTools({"import", "--help"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_NE(r.out.find("  wds "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  table "), std::string::npos) << r.out;
  r = RunOrbitTools({"import", "wds", "--help"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0);
  for (const char* option : {"-o,--output DIR", "--force", "--techniques", "--exclude-techniques",
                             "--exclude-flags", "--components", "--wide-pair", "--name"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option << "\n" << r.out;
}

}  // namespace
