/*
 * Rates the measures of a pair with absolute sigmas from two weight tables, or returns no sigmas
 * and a text saying why the weights stay relative. Both tables are read whole into lookups by
 * class and by reference code; then the codes of the measures are gathered from input.txt and
 * looked up one after another. A class given by the reference table wins over the code's own line,
 * and class 1 serves codes found in neither. A sigma is tested for being above 0 when a measure
 * uses it, so a zero on an unused line does not stop the run.
 */
#include "fit/position_sigma.hpp"

#include <array>
#include <map>

#include "observations/weights.hpp"
#include "pair/observation_scan.hpp"
#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"
#include "text/text_lines.hpp"

namespace {

// Sizes an array of kClasses + 1 slots, so that a class number 1 ... 10 is its own index and slot
// 0 stays empty.
constexpr int kClasses = 10;

// Splits at bytes of 32 and below, so tabs and a carriage return part tokens as blanks do. The
// cast keeps bytes above 127 from comparing as negative and passing for blanks. The views point
// into the argument, which must outlive them.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= 32) ++at;
    const std::size_t start = at;
    while (at < text.size() && static_cast<unsigned char>(text[at]) > 32) ++at;
    if (at > start) tokens.push_back(text.substr(start, at - start));
  }
  return tokens;
}

// Blanks at the front or inside stay part of the key; a line shorter than 8 characters gives what
// it has.
std::string TableCode(std::string_view line) {
  std::string code(line.substr(0, 8));
  while (!code.empty() && code.back() == ' ') code.pop_back();
  return UpperCaseLatin(code);
}

// The numbers after the first `skip` characters of a table line.
std::vector<Extended> Numbers(const std::string& file, long line, std::string_view text,
                              std::size_t skip, std::size_t count) {
  const std::vector<std::string_view> tokens =
      Tokens(text.size() > skip ? text.substr(skip) : std::string_view());
  std::vector<Extended> numbers;
  for (std::size_t k = 0; k < count; ++k) {
    Extended x = 0;
    // Tokens beyond the wanted count are ignored; a missing or unreadable one stops the run.
    if (k >= tokens.size() || !ParseDecimalReal(tokens[k], &x))
      StopOnDataLine(file, line, "expected " + std::to_string(count) + " numbers after the code");
    numbers.push_back(x);
  }
  return numbers;
}

// A sigma with the table line it came from, so that the later check can still name that line.
struct Rated {
  Extended sigma = 0;
  std::string file;
  long line = 0;
};

// The measures' codes, from the token after rho; "--------" for none. The
// measures and their lines come from the text as a run reads it; the codes
// from the file's own lines, since a run's rewrite of the file cuts what
// follows the last digit.
std::vector<std::string> MeasureCodes(const ObservationText& text, std::string_view bytes) {
  const std::vector<std::string_view> lines = TextLines(bytes);
  std::vector<std::string> codes;
  for (const ScannedMeasure& m : ScanObservationText(text.bytes)) {
    std::string code = kObservationFileRef;
    const long line = m.numbers[2].line;
    // The code is trusted to be the fourth token when the measure's first and third numbers stand
    // on the same line. The range test is needed because the line number comes from the scanned
    // text but indexes the file's own lines.
    if (m.found == 3 && line == m.numbers[0].line && line >= 1 &&
        static_cast<std::size_t>(line) <= lines.size()) {
      const std::vector<std::string_view> tokens =
          Tokens(lines[static_cast<std::size_t>(line - 1)]);
      if (tokens.size() >= 4) code = std::string(tokens[3].substr(0, 8));
    }
    codes.push_back(UpperCaseLatin(code));
  }
  return codes;
}

}  // namespace

PositionSigmas ReadPositionSigmas(const PairFolder& folder, const PairMeasures& measures) {
  PositionSigmas result;
  const std::string classPath = folder.PathOf(kClassTableName);
  const std::string referencePath = folder.PathOf(kReferenceTableName);
  const auto classBytes = ReadAllBytesIfExists(folder.directory + "/" + kClassTableName);
  if (!classBytes) {
    result.source = "relative weights (no " + classPath +
                    "): the covariance is scaled by the error of unit weight";
    return result;
  }
  // Sigmas are matched to measures by position, which fails once grouping has changed the set.
  if (measures.preparation.groupSize > 0) {
    result.source = "relative weights (input.txt is thinned, so its codes do not match the "
                    "measures): the covariance is scaled by the error of unit weight";
    return result;
  }
  const auto referenceBytes = ReadAllBytesIfExists(folder.directory + "/" + kReferenceTableName);
  // With the class table present the reference table is required: its absence is an error, not a
  // return to relative weights.
  if (!referenceBytes)
    StopRun(RunErrorCode::kFileNotFound, referencePath + " is missing beside " + classPath);

  std::array<std::optional<Rated>, kClasses + 1> classes;
  std::map<std::string, Rated> byCode;
  const std::vector<std::string_view> classLines = TextLines(*classBytes);
  for (std::size_t k = 0; k < classLines.size(); ++k) {
    const long line = static_cast<long>(k + 1);
    const std::string_view text = classLines[k];
    if (Tokens(text).empty()) continue;
    // Such a line holds four numbers, the class first and the sigma last; other lines hold three
    // after the code, the sigma last. A repeated class or code overwrites the earlier entry.
    if (text.substr(0, 6) == "allmal") {
      const std::vector<Extended> n = Numbers(classPath, line, text, 6, 4);
      if (!(n[0] >= 1 && n[0] <= kClasses))
        StopOnDataLine(classPath, line, "a class is 1 ... 10");
      classes[static_cast<std::size_t>(n[0])] = Rated{n[3], classPath, line};
    } else {
      byCode[TableCode(text)] = Rated{Numbers(classPath, line, text, 8, 3)[2], classPath, line};
    }
  }
  std::map<std::string, long> classOfCode;
  const std::vector<std::string_view> referenceLines = TextLines(*referenceBytes);
  for (std::size_t k = 0; k < referenceLines.size(); ++k) {
    const long line = static_cast<long>(k + 1);
    if (Tokens(referenceLines[k]).empty()) continue;
    const Extended n = Numbers(referencePath, line, referenceLines[k], 8, 1)[0];
    if (!(n >= 1 && n <= kClasses)) StopOnDataLine(referencePath, line, "a class is 1 ... 10");
    classOfCode[TableCode(referenceLines[k])] = static_cast<long>(n);
  }

  // The codes must come in the order of the set's measures, at least obsCount of them, since the
  // loop takes entry i - 1 for measure i.
  const std::vector<std::string> codes = MeasureCodes(
      ReadObservationText(folder), ReadAllBytes(folder.directory + "/" + kObservationFileName));
  for (long i = 1; i <= measures.set->obsCount; ++i) {
    const std::string& code = codes[static_cast<std::size_t>(i - 1)];
    std::optional<Rated> rated;
    // A code assigned to class 3 takes the sigma of class 3 even if it has a line of its own; if
    // class 3 is undefined the run stops rather than falling back to that line.
    if (auto c = classOfCode.find(code); c != classOfCode.end())
      rated = classes[static_cast<std::size_t>(c->second)];
    else if (auto r = byCode.find(code); r != byCode.end())
      rated = r->second;
    else
      rated = classes[1];
    if (!rated)
      StopRun(RunErrorCode::kDataError,
              classPath + " defines no class that rates the code " + code + " of measure " +
                  std::to_string(i));
    // The negated comparison also rejects a sigma that is not a number.
    if (!(rated->sigma > 0)) StopOnDataLine(rated->file, rated->line, "a sigma is above 0");
    result.sigma.push_back(rated->sigma);
  }
  result.source = "absolute sigma of " + classPath + " and " + referencePath;
  return result;
}
