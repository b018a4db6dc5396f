// Every option value is bounded to what the computation and the columns of
// the outputs hold: a value beyond is a usage error of one line naming the
// option and its range; the values at the bounds give finite results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/example_folders.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"

namespace {

// Each case runs one command in the copied example folder and expects exit status 64, an empty
// standard output and a single line on standard error. The message is compared as a prefix after
// "orbit-tools: ", so a case may give just the opening of its line where another case already
// spells out the rest.
TEST(OptionBounds, ValuesBeyondAreOneLineNamingTheOptionAndTheRange) {
  TempDir folder;
  CopyExampleFolder("gj765.2", folder.path(), true);
  // Shared by the cases of --epochs, --from and --to; each appends the rejected value in quotes,
  // exactly as it was typed.
  const std::string year = "a year is a decimal number within -9999 ... 9999, not ";
  // The seed 18446744073709551616 is 2^64, one above the largest 64-bit unsigned value, so a
  // parser that wraps round to 0 or clamps to the maximum fails here.
  const struct {
    std::vector<std::string> args;
    std::string message;  // the whole line
  } kCases[] = {
      {{"errors", "--parallax", "1e-4000"},
       "--parallax: a parallax is a number of mas above 0 (0.001 ... 10000)"},
      {{"errors", "--parallax", "33+-1e4000"}, "--parallax: a parallax is"},
      {{"errors", "--seed", "18446744073709551616"},
       "--seed: a seed is a whole number 0 ... 18446744073709551615, not "
       "\"18446744073709551616\""},
      {{"errors", "--seed", "-1"},
       "--seed: a seed is a whole number 0 ... 18446744073709551615, not \"-1\""},
      {{"errors", "--seed", "+1"}, "--seed: a seed is a whole number"},
      {{"posterior", "--seed", "18446744073709551616"},
       "--seed: a seed is a whole number 0 ... 18446744073709551615, not "
       "\"18446744073709551616\""},
      {{"ephemeris", "--epochs", "1e4000"}, "--epochs: " + year + "\"1e4000\""},
      {{"ephemeris", "--epochs", "2000,-1e5"}, "--epochs: " + year + "\"-1e5\""},
      {{"ephemeris", "--from", "2000", "--to", "10000"}, "--to: " + year + "\"10000\""},
      {{"ephemeris", "--from", "-1e400", "--to", "2000"}, "--from: " + year + "\"-1e400\""},
      {{"ephemeris", "--from", "2000", "--to", "2001", "--step", "1e4000"},
       "--step: a step of years is a decimal number within 0 ... 19998, not \"1e4000\""},
      {{"ephemeris", "--epochs", "2000", "--equinox", "1e4000"},
       "--equinox: the equinox is \"date\" or a year within -9999 ... 9999, not \"1e4000\""},
      {{"catalogue", "--format", "circular", "--from", "1e4000"},
       "--from: " + year + "\"1e4000\""},
      {{"summary", "--run-seconds", "1e400"},
       "--run-seconds: a wall time in seconds is a decimal number within 0 ... 1000000000, "
       "not \"1e400\""},
      {{"summary", "--run-seconds", "-1"}, "--run-seconds: a wall time in seconds"},
      {{"summary", "--run-message", std::string(1001, 'm')},
       "--run-message: a run's message is at most 1000 characters, not 1001"},
      {{"plot", "--catalogue-line", "x", "--line", "99999999999999999999"}, "--line"},
  };
  for (const auto& c : kCases) {
    const ProgramResult r = RunOrbitTools(c.args, folder.path());
    EXPECT_EQ(r.exitStatus, 64) << c.message << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(r.err.rfind("orbit-tools: " + c.message, 0), 0u) << r.err;
    // The first newline must be the last character, which means exactly one line. An empty text
    // would pass this check, since npos equals 0 - 1 in size_t, but the prefix check before it
    // fails on that.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_LT(r.err.size(), 250u) << r.err;  // no range of 300 digits
  }
}

// Runs each command with values at the ends of their ranges and searches the whole output for the
// spellings of a number that is not finite.
TEST(OptionBounds, TheBoundsThemselvesGiveFiniteColumns) {
  TempDir folder;
  CopyExampleFolder("gj765.2", folder.path(), true);
  // The step of 19998 years is the full span from -9999 to 9999, so a single step leads from one
  // bound to the other.
  const std::vector<std::vector<std::string>> kRuns = {
      {"errors", "--parallax", "0.001+-10000", "--seed", "18446744073709551615"},
      {"ephemeris", "--epochs", "-9999,9999", "--equinox", "9999", "--ra", "10", "--dec", "10",
       "--format", "csv"},
      {"ephemeris", "--from", "-9999", "--to", "9999", "--step", "19998", "--format", "csv"},
      {"catalogue", "--format", "circular", "--from", "9998"},
      {"summary", "--run-seconds", "1e9", "--format", "csv"},
  };
  for (const std::vector<std::string>& args : kRuns) {
    const ProgramResult r = RunOrbitTools(args, folder.path());
    EXPECT_EQ(r.exitStatus, 0) << args[0] << ": " << r.err;
    // This is a plain substring search, so a column name or word containing "inf" or "nan" would
    // fail it too.
    for (const char* notFinite : {"inf", "Inf", "nan", "NaN"})
      EXPECT_EQ(r.out.find(notFinite), std::string::npos) << args[0] << ":\n" << r.out;
  }
}

}  // namespace
