// orbit-tools errors, run as the user runs it: the table and the JSON of
// every example, the Monte Carlo's reproducibility, the parallax, and the
// messages of the folders it cannot work on.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "errors/element_errors.hpp"
#include "platform/directory_lock.hpp"
#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/readme_blocks.hpp"
#include "support/report_edits.hpp"

namespace {

// A folder as a run of orbit leaves the example.
class ExampleFolder {
 public:
  // The example is copied into a temporary directory owned by this object, so a test may edit,
  // overwrite or remove files in its own copy without changing what another test starts from.
  explicit ExampleFolder(const std::string& name) { CopyExampleFolder(name, dir_.path(), true); }
  const std::string& path() const { return dir_.path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }
  // Replaces the first occurrence of `from` and writes the whole file back; `to` may differ in
  // length. When `from` is absent, ASSERT_NE records the failure and returns from Edit alone: the
  // file stays unwritten, but the calling test goes on. The macro needs a void function, so Edit
  // cannot return a value.
  void Edit(const std::string& file, const std::string& from, const std::string& to) const {
    std::string bytes = ReadFileBytes(File(file));
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    WriteFileBytes(File(file), bytes.replace(at, from.size(), to));
  }

 private:
  TempDir dir_;
};

// The table is the output up to its first blank line. find gives the first of the two newlines and
// the + 1 keeps it, so the comparison includes the newline of the omega row but not the blank line
// itself.
TEST(ErrorsCommand, TheTableOfTheBundledPair) {
  const ExampleFolder folder("gj765.2");
  const ProgramResult r = RunOrbitTools({"errors"}, folder.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The elements with their errors to two digits, as the issue of a
  // catalogue quotes them.
  EXPECT_EQ(r.out.substr(0, r.out.find("\n\n") + 1),
            "element     value  \xC2\xB1 \xCF\x83        unit\n"
            "P          11.968  \xC2\xB1 0.020    yr\n"
            "T        2005.041  \xC2\xB1 0.028    yr\n"
            "e          0.2344  \xC2\xB1 0.0063\n"
            "a         0.18898  \xC2\xB1 0.00093  arcsec\n"
            "i           80.09  \xC2\xB1 0.21     deg\n"
            "Node       112.94  \xC2\xB1 0.23     deg\n"
            "omega       68.89  \xC2\xB1 0.83     deg\n");
  // A fragment that starts with a newline must begin a line, and one that also ends with a newline
  // must be that whole line. The degrees of freedom follow from the 16 measures in use: 2 * 16 - 7
  // = 25, two coordinates a measure less the seven elements. The omega row is open at its end, so
  // numbers after 0.508 are not compared.
  for (const char* line :
       {"\nmeasures: 16 in use, 1 excluded\n", "\xCE\xBD = 2n - 7 = 25\n", "\ngrade A ",
        "\nflags: none\n", "\ncorrelations\n", "\nomega  -0.274  0.917  0.844  0.508"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  // Without --monte-carlo and without a parallax the two sections are left out altogether, not
  // printed empty.
  EXPECT_EQ(r.out.find("Monte Carlo"), std::string::npos);
  EXPECT_EQ(r.out.find("mass sum"), std::string::npos);
}

// The README shows what the command writes for the bundled pair.
TEST(ErrorsCommand, TheReadmeSampleIsWhatItWrites) {
  // The sentence is the search key for the sample in the README, so rewording it there needs the
  // same change here. An empty result stops the test before any comparison.
  const std::vector<std::string> sample = DocCodeBlockAfter("`examples/gj765.2` gives:");
  ASSERT_FALSE(sample.empty());
  const ExampleFolder folder("gj765.2");
  // The line on the weights is documented in docs/weights.md; the README's
  // sample shows the rest.
  std::vector<std::string> lines;
  // rfind with position 0 can match at the start of the line alone, which makes it a prefix test;
  // a line that mentions weights further on is kept.
  for (const std::string& line : LinesOf(RunOrbitTools({"errors"}, folder.path()).out))
    if (line.rfind("weights: ", 0) != 0) lines.push_back(line);
  EXPECT_EQ(lines, sample);
}

// Every example gives a status 0, and its JSON the numbers of the analysis
// to a double's precision, with every documented key.
TEST(ErrorsCommand, JsonOfEveryExample) {
  // EXPECT failures let the loop go on to the next example, while a run that ends with another
  // status stops the test, as its output may be no JSON to parse.
  for (const std::string& name : ExampleFolderNames()) {
    const ExampleFolder folder(name);
    const ProgramResult r = RunOrbitTools({"errors", "--json"}, folder.path());
    ASSERT_EQ(r.exitStatus, 0) << name << ": " << r.err;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    // The expected numbers are computed here from the same folder by the analysis itself, not kept
    // as literals. The test therefore checks that the command passes them on unchanged, not that
    // the analysis is right.
    const ElementErrors want = ComputeElementErrors(ReadFinishedRun(PairFolder{folder.path()}));
    for (const char* key :
         {"elements", "element_order", "covariance", "correlation", "unit_weight_error",
          "degrees_of_freedom", "measures_in_use", "measures_excluded", "condition_number", "grade",
          "flags", "mean_longitude", "mass_sum", "weights", "monte_carlo"})
      EXPECT_TRUE(doc.contains(key)) << name << ": " << key;
    // Only synthetic-weights has weight tables, whose sigmas are absolute.
    EXPECT_EQ(doc["weights"]["absolute_sigmas"].get<bool>(), name == "synthetic-weights") << name;
    // One index k serves the names, units, values and the rows of the covariance, so element_order
    // tells a reader of the JSON which element a row or column belongs to. The object "elements"
    // is looked up by name and carries no order to rely on.
    for (int k = 0; k < kElementCount; ++k) {
      const nlohmann::json& e = doc["elements"][kElementNames[k]];
      EXPECT_EQ(doc["element_order"][k], kElementNames[k]);
      // The comparison is exact, without a tolerance. The expected number is first rounded to a
      // double, and the written text must have enough digits to read back as that same double; 17
      // significant digits are enough for this.
      EXPECT_EQ(e["value"].get<double>(), static_cast<double>(want.values[k])) << name;
      EXPECT_EQ(e["sigma"].get<double>(), static_cast<double>(want.sigma[k])) << name;
      EXPECT_EQ(e["unit"], kElementUnits[k]);
      // The inner loop runs over the full row, so both triangles and the diagonal are compared.
      for (int j = 0; j < kElementCount; ++j)
        EXPECT_EQ(doc["covariance"][k][j].get<double>(), static_cast<double>(want.covariance[k][j]))
            << name;
    }
    EXPECT_EQ(doc["degrees_of_freedom"], want.degreesOfFreedom) << name;
    EXPECT_EQ(doc["measures_in_use"], want.inUse) << name;
    // The grade is made a string of one character because a bare char would compare with the JSON
    // as a number.
    EXPECT_EQ(doc["grade"]["grade"], std::string(1, want.grade.grade)) << name;
    // Keys of analyses that were not asked for stay in the document with the value null; the loop
    // over the keys above has already required their presence.
    EXPECT_TRUE(doc["monte_carlo"].is_null());
    EXPECT_TRUE(doc["mass_sum"].is_null());
  }
}

// The same seed gives the same bytes on 1 and on 4 threads; another seed
// other bytes. The percentiles bracket the median.
TEST(ErrorsCommand, MonteCarloIsReproducible) {
  const ExampleFolder folder("gj765.2");
  // Runs 40 data sets in the same folder and returns standard output. The seed is "7" unless a
  // call names another, and `extra` is appended after it. The checks are EXPECT because an ASSERT
  // cannot be used in a function that returns a value.
  auto run = [&](std::vector<std::string> extra, const char* seed = "7") {
    std::vector<std::string> args = {"errors", "--monte-carlo", "40", "--seed", seed};
    args.insert(args.end(), extra.begin(), extra.end());
    const ProgramResult r = RunOrbitTools(args, folder.path());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no progress bar without a terminal";
    return r.out;
  };
  // This single-threaded output is the reference for the comparisons below, so the way the refits
  // are shared among threads must not show in the result.
  const std::string one = run({"--threads", "1"});
  EXPECT_EQ(one, run({"--threads", "4"}));
  EXPECT_NE(one.find("Monte Carlo: 40 data sets (residual bootstrap, seed 7): 40 refits "
                     "converged, 0 failed\n"),
            std::string::npos)
      << one;
  EXPECT_NE(one, run({}, "8"));
  // The other noise model, with the default number of threads against 3. Being compared as text,
  // the JSON must repeat to the last digit.
  const std::string gaussian = run({"--gaussian", "--json"});
  EXPECT_EQ(gaussian, run({"--gaussian", "--json", "--threads", "3"}));
  const nlohmann::json doc = nlohmann::json::parse(gaussian);
  EXPECT_EQ(doc["monte_carlo"]["noise"], "gaussian");
  EXPECT_EQ(doc["monte_carlo"]["data_sets"], 40);
  EXPECT_EQ(doc["monte_carlo"]["seed"], 7);
  EXPECT_EQ(doc["monte_carlo"]["failed"], 0);
  // The inequalities are strict: refits that all returned the same P would make the three
  // percentiles equal and fail here.
  const nlohmann::json& p = doc["monte_carlo"]["percentiles"]["P"];
  EXPECT_LT(p["p16"].get<double>(), p["p50"].get<double>());
  EXPECT_LT(p["p50"].get<double>(), p["p84"].get<double>());
}

// The parallax from the command line, or else from pair.txt; the mass sum
// with its error, and in the Monte Carlo.
TEST(ErrorsCommand, MassSumFromTheParallax) {
  const ExampleFolder folder("gj765.2");
  // The parallax and its error are one argument, written without spaces around "+-"; the line in
  // pair.txt below has the spaces. Both forms must be read.
  ProgramResult r = RunOrbitTools({"errors", "--parallax", "52.0+-1.0"}, folder.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // (0.188976 / 0.052)^3 / 11.9676^2 = 0.3351; (sigma_M / M)^2 =
  // 9 (0.004935)^2 + 4 (0.001658)^2 + 12 (0.135) 0.004935 0.001658 +
  // 9 (1 / 52)^2 = 0.003571, sigma_M = 0.0200.
  EXPECT_NE(r.out.find("\nmass sum: 0.335 \xC2\xB1 0.020 solar masses (parallax 52.0 \xC2\xB1 "
                       "1.0 mas)\n"),
            std::string::npos)
      << r.out;

  // From here on the folder itself carries the parallax, with the same numbers as before, so the
  // run without --parallax must arrive at the same mass sum.
  WriteFileBytes(folder.File("pair.txt"), "name = GJ 765.2\nparallax = 52.0 +- 1.0\n");
  r = RunOrbitTools({"errors", "--json", "--monte-carlo", "20"}, folder.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["mass_sum"]["parallax"], 52.0);
  EXPECT_EQ(doc["mass_sum"]["parallax_error"], 1.0);
  // The expected value is rounded to five decimals, hence the tolerance of 1e-5.
  EXPECT_NEAR(doc["mass_sum"]["value"].get<double>(), 0.33512, 1e-5);
  EXPECT_FALSE(doc["monte_carlo"]["mass_sum"].is_null());

  // The command line wins over pair.txt.
  r = RunOrbitTools({"errors", "--json", "--parallax", "26"}, folder.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const nlohmann::json other = nlohmann::json::parse(r.out);
  // The mass sum goes with the inverse cube of the parallax, so halving it from 52 to 26
  // multiplies the sum by 2^3 = 8. The option replaces the error too: 26 comes without one, and
  // the error is null, not the 1.0 of pair.txt.
  EXPECT_EQ(other["mass_sum"]["parallax"], 26.0);
  EXPECT_TRUE(other["mass_sum"]["parallax_error"].is_null());
  EXPECT_NEAR(other["mass_sum"]["value"].get<double>() / doc["mass_sum"]["value"].get<double>(), 8,
              1e-12);
}

// -o FILE writes the result whole to the file, nothing to standard output.
TEST(ErrorsCommand, ResultToAFile) {
  const ExampleFolder folder("gj765.2");
  const std::string file = folder.File("errors.json");
  const ProgramResult r = RunOrbitTools({"errors", "--json", "-o", file}, folder.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // The file is compared with the output of a second run, so the result may hold nothing that
  // changes between runs, such as a time.
  EXPECT_EQ(ReadFileBytes(file), RunOrbitTools({"errors", "--json"}, folder.path()).out);
  EXPECT_FALSE(FileExists(file + ".partial"));
}

// Each case damages a fresh copy of the example in one way and expects a status, nothing on
// standard output, and one line on standard error. A missing report gives 2; contents that cannot
// be used give 65.
TEST(ErrorsCommand, FoldersItCannotWorkOn) {
  const std::string mismatch = "output.txt does not match input.txt; run orbit again";
  struct Case {
    const char* what;
    const char* file;  // edited, or removed when `from` is empty
    // Besides the empty string, "*" is special: the whole file becomes `to`, and is created if
    // need be, as for pair.txt. Anything else is text that must occur in the file, and its first
    // occurrence is replaced.
    std::string from;
    std::string to;
    int status;
    std::string message;  // the end of the one line on standard error
  };
  // The text to be replaced must agree with the example's files to the last digit and space. The
  // period of 0 is padded to the width of the original number, so the report keeps its columns and
  // the value alone is at fault.
  const Case kCases[] = {
      {"no report", "output.txt", "", "", 2, "output.txt not found; run orbit first\n"},
      {"an empty report", "output.txt", "*", "", 65,
       "output.txt is empty, as a run that stopped early left it; run orbit again\n"},
      {"a report of another input", "input.txt", "264.7", "264.8", 65, mismatch + "\n"},
      {"a period of 0, which no run writes", "output.txt", "P    =    11.967614209879263",
       "P    =     0.000000000000000", 65,
       "output.txt: the residuals of the elements or their derivatives are not finite (P = 0?); "
       "a run of orbit writes no such report\n"},
      {"a malformed pair.txt", "pair.txt", "*", "parallax = many\n", 65,
       "pair.txt, line 1: a parallax is a number of mas above 0 (0.001 ... 10000), optionally "
       "with \"+-\" or \"\xC2\xB1\" and its error (0 ... 10000) (\"33.0 +- 1.2\"), not "
       "\"many\"\n"},
  };
  for (const Case& c : kCases) {
    const ExampleFolder folder("gj765.2");
    if (c.from.empty()) {
      std::remove(folder.File(c.file).c_str());
    } else if (c.from == "*") {
      WriteFileBytes(folder.File(c.file), c.to);
    } else {
      folder.Edit(c.file, c.from, c.to);
    }
    const ProgramResult r = RunOrbitTools({"errors"}, folder.path());
    EXPECT_EQ(r.exitStatus, c.status) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    // Without this check a shorter message would make the subtraction below wrap around, and
    // substr would throw instead of reporting a failed comparison.
    ASSERT_GE(r.err.size(), c.message.size()) << c.what;
    EXPECT_EQ(r.err.substr(r.err.size() - c.message.size()), c.message) << c.what << ": " << r.err;
    // The first newline is also the last character, so there is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.what;
  }
}

// A report cut short (e > 10) and one whose measures are all excluded
// (RMS undefined), and one with 3 measures in use.
TEST(ErrorsCommand, ReportsWithoutAFitToDeriveErrorsFrom) {
  {
    // The report is cut just before "RMS=" and written first, since Edit reads the file again from
    // disk. The new e takes one space less and one digit more, which keeps the width of the field.
    const ExampleFolder folder("gj765.2");
    std::string report = ReadFileBytes(folder.File("output.txt"));
    report = report.substr(0, report.find("RMS=")) + "\n\n";
    WriteFileBytes(folder.File("output.txt"), report);
    folder.Edit("output.txt", "e    =     0.234428582478589", "e    =    12.500000000000000");
    const ProgramResult r = RunOrbitTools({"errors"}, folder.path());
    EXPECT_EQ(r.exitStatus, 65);
    EXPECT_NE(r.err.find("holds no fit of the measures: the orbit's e = 12.500000 exceeds 10"),
              std::string::npos)
        << r.err;
  }
  // The table of measures in use keeps its first `kept` lines, the others
  // move to the table of excluded ones.
  for (const int kept : {0, 3}) {
    const ExampleFolder folder("gj765.2");
    std::string report = WithMeasuresExcluded(ReadFileBytes(folder.File("output.txt")), kept);
    // The + 4 steps over "RMS=" and the next 22 characters give way to a text of the same width,
    // so the rest of the report does not move.
    if (kept == 0) report.replace(report.find("RMS=") + 4, 22, "             undefined");
    WriteFileBytes(folder.File("output.txt"), report);
    const ProgramResult r = RunOrbitTools({"errors"}, folder.path());
    EXPECT_EQ(r.exitStatus, 65) << kept;
    // With 3 measures 2 * 3 - 7 = -1, and 4 is the smallest number that leaves a positive count,
    // 1. With none in use the undefined RMS is reported instead of the -7 degrees of freedom.
    const std::string want =
        kept == 0 ? "output.txt has RMS undefined: no measure is in use\n"
                  : "output.txt: 3 measures in use leave 2n - 7 = -1 degrees of freedom; the "
                    "errors of the seven elements need at least 4 measures in use\n";
    ASSERT_GE(r.err.size(), want.size());
    EXPECT_EQ(r.err.substr(r.err.size() - want.size()), want) << r.err;
  }
}

// The folder is a good one, so status 64 comes from the arguments alone. The cases include a
// negative value after an option, a "+-" without its error, and a seed that is not whole; the
// largest seed is 2^64 - 1.
TEST(ErrorsCommand, OptionsItCannotTake) {
  const ExampleFolder folder("gj765.2");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {{"errors", "--parallax", "-3"}, "orbit-tools: --parallax: a parallax is a number of mas"},
      {{"errors", "--parallax", "33+-"}, "orbit-tools: --parallax: a parallax is"},
      {{"errors", "--threads", "0"}, "orbit-tools: --threads: Value 0 not in range 1 to 4096"},
      {{"errors", "--monte-carlo", "many"}, "orbit-tools: --monte-carlo"},
      {{"errors", "--seed", "-1"}, "orbit-tools: --seed"},
      {{"errors", "--seed", "1.5"},
       "orbit-tools: --seed: a seed is a whole number 0 ... 18446744073709551615, not \"1.5\""},
  };
  for (const auto& c : kCases) {
    const ProgramResult r = RunOrbitTools(c.args, folder.path());
    EXPECT_EQ(r.exitStatus, 64) << c.message;
    EXPECT_EQ(r.out, "");
    // The message must open standard error, but it may go on after the part given here.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
  }
}

// The exclusive lock stands in for a run at work. The braces release it right after the command
// has ended, and `r` is declared outside them so that it can be checked afterwards.
TEST(ErrorsCommand, RefusesWhileARunWorks) {
  const ExampleFolder folder("gj765.2");
  ProgramResult r;
  {
    const DirectoryLock run(folder.path(), LockMode::kExclusive);
    r = RunOrbitTools({"errors"}, folder.path());
  }
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_NE(r.err.find("another run is working in "), std::string::npos) << r.err;
}

}  // namespace
