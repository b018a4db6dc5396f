/*
 * Checks option values while the command line is parsed, and afterwards turns a catalogue choice
 * into orbits. Each validator returns an empty string for a good value and a message otherwise,
 * and leaves the text as typed, so a command has to convert it later. The option functions bind
 * the caller's variables by reference, so those must outlive the parsing. After it, both Chosen
 * functions take their lines from ChosenLines and sort out the incomplete ones with
 * SplitWholeOrbits; they differ in what several lines or an incomplete line lead to.
 */
#include "tools/option_values.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

#include "pair/pair_info.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"
#include "platform/standard_streams.hpp"
#include "platform/text_reader.hpp"

namespace {

// A validator that accepts the texts `accepts` accepts; for others it says
// what the value must be. (The option's type name tells the help.)
CLI::Validator Accepting(bool (*accepts)(const std::string&), std::string forms) {
  return CLI::Validator(
      [accepts, forms](std::string& text) -> std::string {
        if (accepts(text)) return {};
        return forms + ", not \"" + text + "\"";
      },
      "");
}

}  // namespace

CLI::Validator RealNumber() {
  return Accepting(
      [](const std::string& text) {
        Extended value = 0;
        return ParseDecimalReal(text, &value);
      },
      "a decimal number is expected");
}

CLI::Validator RealWithin(Extended lowest, Extended highest, const std::string& what) {
  // Formatted once and captured by copy, as are the bounds, because the validator runs after this
  // function has returned.
  const std::string range =
      FormatTrimmedFixed(lowest, 6) + " ... " + FormatTrimmedFixed(highest, 6);
  return CLI::Validator(
      [lowest, highest, what, range](std::string& text) -> std::string {
        Extended value = 0;
        if (!ParseDecimalReal(text, &value))
          return "a decimal number is expected, not \"" + text + "\"";
        // Both bounds belong to the range: for a year 9999 passes and 9999.5 is refused. A NaN
        // would fail both comparisons and so be refused too.
        if (value >= lowest && value <= highest) return {};
        return what + " is a decimal number within " + range + ", not \"" + text + "\"";
      },
      "");
}

CLI::Validator YearNumber() { return RealWithin(kEarliestOptionYear, kLatestOptionYear, "a year"); }

CLI::Validator WholeNumber64(const std::string& what) {
  return CLI::Validator(
      [what](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        const bool digits =
            !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        // Digits alone do not prove that the value fits: 18446744073709551616 is all digits and is
        // read to its end, but from_chars reports it as out of range. An empty text or a sign
        // fails the digit test.
        if (digits && error == std::errc() && stop == end) return {};
        return what + " is a whole number 0 ... " +
               std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not \"" + text + "\"";
      },
      "");
}

CLI::Validator RightAscension() {
  return Accepting([](const std::string& text) { return ParseRightAscension(text).has_value(); },
                   kRightAscensionForms);
}

CLI::Validator Declination() {
  return Accepting([](const std::string& text) { return ParseDeclination(text).has_value(); },
                   kDeclinationForms);
}

// The outcome of the parse is not looked at, so the text must have passed RealNumber or RealWithin
// before.
Extended RealValue(const std::string& text) {
  Extended value = 0;
  ParseDecimalReal(text, &value);
  return value;
}

void AddFormatOption(CLI::App& command, std::string& format, const std::vector<std::string>& names,
                     const std::string& what) {
  // Set before the option is added, because capture_default_str takes the default shown in the
  // help from the variable's current value. The list of names must not be empty.
  format = names.front();
  command.add_option("--format", format, what)
      ->check(CLI::IsMember(names))
      ->type_name("FORMAT")
      ->capture_default_str();
}

CLI::Option* AddCatalogueLineOption(CLI::App& command, CatalogueChoice& choice) {
  CLI::Option* file =
      command
          .add_option("--catalogue-line", choice.file,
                      "Take the orbit from FILE, one or more lines of the orbit catalogue, "
                      "instead of the pair's folder")
          ->type_name("FILE");
  // The range begins at 1, which keeps 0 free to mean that no --line was given. Without
  // --catalogue-line the option is a usage error, since there is no file to count lines in.
  command
      .add_option("--line", choice.line,
                  "Only the orbit on line N of the --catalogue-line file (from 1)")
      ->type_name("N")
      ->check(CLI::Range(1L, 100000000L).description(""))
      ->needs(file);
  return file;
}

namespace {

// Where the orbits of a file stand, for a message: "on line 9", "on lines
// 9 to 19".
std::string LinesOf(const std::vector<CatalogueOrbit>& orbits) {
  const long first = orbits.front().lineNumber;
  const long last = orbits.back().lineNumber;
  if (first == last) return "on line " + std::to_string(first);
  return "on lines " + std::to_string(first) + " to " + std::to_string(last);
}

// The orbit lines chosen, whole or not: each of the file, or the one on
// --line.
std::vector<CatalogueOrbit> ChosenLines(const CatalogueChoice& choice) {
  std::vector<CatalogueOrbit> orbits = ReadCatalogueFile(choice.file);
  if (choice.line == 0) return orbits;
  for (CatalogueOrbit& orbit : orbits)
    if (orbit.lineNumber == choice.line) return {std::move(orbit)};
  StopRun(RunErrorCode::kUsageError, "--line " + std::to_string(choice.line) + ": " + choice.file +
                                         ", line " + std::to_string(choice.line) +
                                         " holds no orbit; its orbits are " + LinesOf(orbits));
}

[[noreturn]] void StopAtSkipped(const SkippedCatalogueLine& line) {
  StopRun(RunErrorCode::kDataError,
          line.source + (line.designation.empty() ? "" : ", " + line.designation) +
              ": no whole orbit (" + line.problem + ")");
}

}  // namespace

void AddStrictCatalogueOption(CLI::App& command, CatalogueChoice& choice, CLI::Option* file) {
  command
      .add_flag("--strict", choice.strict,
                "Stop at the first line of the --catalogue-line file that holds no whole orbit "
                "(status 65) instead of naming it and going on")
      ->needs(file);
}

ChosenOrbits ChosenCatalogueOrbits(const CatalogueChoice& choice) {
  CatalogueOrbitsRead read = SplitWholeOrbits(ChosenLines(choice));
  // Decided before any line is named, so a run that stops reports just the first incomplete line.
  // With --line at most one line is left, so an incomplete one leaves no whole orbit and stops the
  // run even without --strict. Of three lines with one incomplete, a run without --strict names
  // that one and returns two orbits and a count of 1.
  if (!read.skipped.empty() && (choice.strict || read.whole.empty()))
    StopAtSkipped(read.skipped.front());
  for (const SkippedCatalogueLine& line : read.skipped)
    WriteToStandardError(SkippedLineMessage(line));
  return {std::move(read.whole), read.skipped.size()};
}

CatalogueOrbit ChosenCatalogueOrbit(const CatalogueChoice& choice) {
  std::vector<CatalogueOrbit> orbits = ChosenLines(choice);
  // Counted before the incomplete lines are sorted out, so a file with one whole and one
  // incomplete orbit still asks for --line instead of silently taking the whole one.
  if (orbits.size() > 1)
    StopRun(RunErrorCode::kUsageError, choice.file + " holds " + std::to_string(orbits.size()) +
                                           " orbits, " + LinesOf(orbits) +
                                           "; choose one with --line N");
  CatalogueOrbitsRead read = SplitWholeOrbits(std::move(orbits));
  if (!read.skipped.empty()) StopAtSkipped(read.skipped.front());
  return std::move(read.whole.front());
}
