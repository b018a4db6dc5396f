/*
 * Finds, for each reference code of a set, the table line that gives its sigma.
 * ReadWeightsInEffect first gives every code the values of class 1, then lets the lines of the
 * class table and after them those of the reference table overwrite the entry, so the order of
 * these steps is the order of precedence. A map from code to position in result.codes ties the
 * steps together. MeasureSigmas then spreads the sigmas of the codes over the single measures.
 */
#include "pair/weights_in_effect.hpp"

#include <array>
#include <map>
#include <optional>

#include "observations/reference_code.hpp"
#include "platform/text_reader.hpp"

namespace {

constexpr long kClassCount = 10;
constexpr int kClassMarkWidth = 6;
constexpr const char* kClassMark = "allmal";

struct ClassLine {
  long line = 0;
  Extended sigma = 0;
};

// The tables are read the way a run reads them: a code is the first 8
// characters of a line, upper-cased, then the numbers that follow.
std::array<ClassLine, kClassCount + 1> ReadClasses(const std::string& path) {
  std::array<ClassLine, kClassCount + 1> classes{};
  TextReader reader(path, LineEnds::kAny);
  while (!reader.AtEnd()) {
    const long line = reader.line();
    if (reader.ReadField(kClassMarkWidth) == kClassMark) {
      const long k = reader.ReadInteger();
      // The integer and the real between the class number and sigma are read only to move past
      // them.
      reader.ReadInteger();
      reader.ReadReal();
      const Extended sigma = reader.ReadReal();
      // A class number outside 1 ... 10 is ignored, which keeps the index within the array; a
      // repeated class takes its last line.
      if (k >= 1 && k <= kClassCount) classes[static_cast<std::size_t>(k)] = {line, sigma};
    }
    reader.SkipLine();
  }
  return classes;
}

}  // namespace

WeightsInEffect ReadWeightsInEffect(const PairFolder& folder, const ObservationSet& set) {
  WeightsInEffect result;
  const std::string classPath = folder.PathOf(kClassTableName);
  const std::string referencePath = folder.PathOf(kReferenceTableName);
  if (!TextReader::OpenIfExists(classPath, LineEnds::kAny)) return result;
  result.tables = true;
  result.classTable = classPath;
  result.referenceTable = referencePath;
  const auto classes = ReadClasses(classPath);

  std::map<std::string, std::size_t> index;
  for (long i = 1; i <= set.obsCount && i <= kMaxStored; ++i) {
    const std::string code = NormalisedReferenceCode(set.obsRef[i]);
    // The size is taken before the push_back below, so it is the position the new entry will get.
    // For a code already present, emplace changes nothing and returns the old position, and only
    // the count of measures grows.
    auto [at, added] = index.emplace(code, result.codes.size());
    if (added) {
      CodeWeight w;
      w.code = code;
      w.kind = WeightEntryKind::kDefaultClass;
      w.file = classPath;
      w.classNumber = 1;
      w.classLine = classes[1].line;
      w.line = classes[1].line;
      w.sigma = classes[1].sigma;
      w.firstMeasure = i;
      result.codes.push_back(w);
    }
    ++result.codes[at->second].measures;
  }

  {
    TextReader reader(classPath, LineEnds::kAny);
    while (!reader.AtEnd()) {
      const long line = reader.line();
      const std::string code = UpperCaseLatin(reader.ReadField(kReferenceCodeWidth));
      reader.ReadInteger();
      reader.ReadReal();
      const Extended sigma = reader.ReadReal();
      reader.SkipLine();
      // Codes that no measure of the set carries are passed over; a later line for the same code
      // overwrites an earlier one.
      if (const auto at = index.find(code); at != index.end()) {
        CodeWeight& w = result.codes[at->second];
        w.kind = WeightEntryKind::kReferenceLine;
        w.file = classPath;
        w.line = line;
        w.classNumber = 0;
        w.classLine = 0;
        w.sigma = sigma;
      }
    }
  }
  if (std::optional<TextReader> reader = TextReader::OpenIfExists(referencePath, LineEnds::kAny)) {
    while (!reader->AtEnd()) {
      const long line = reader->line();
      const std::string code = UpperCaseLatin(reader->ReadField(kReferenceCodeWidth));
      const long k = reader->ReadInteger();
      reader->SkipLine();
      const auto at = index.find(code);
      // An assignment to a class outside 1 ... 10 leaves the entry as the earlier steps set it.
      if (at == index.end() || k < 1 || k > kClassCount) continue;
      CodeWeight& w = result.codes[at->second];
      w.kind = WeightEntryKind::kClassAssignment;
      w.file = referencePath;
      w.line = line;
      w.classNumber = k;
      w.classLine = classes[static_cast<std::size_t>(k)].line;
      w.sigma = classes[static_cast<std::size_t>(k)].sigma;
    }
  }
  return result;
}

std::vector<Extended> MeasureSigmas(const WeightsInEffect& weights, const ObservationSet& set) {
  if (!weights.tables) return {};
  std::map<std::string, Extended> sigmaOf;
  for (const CodeWeight& w : weights.codes) sigmaOf[w.code] = w.sigma;
  // One element more than there are measures lets the measure's number be the index; measures
  // beyond kMaxStored keep 0.
  std::vector<Extended> sigmas(static_cast<std::size_t>(set.obsCount) + 1, 0);
  // The lookup yields 0 for a code that the weights do not hold, so the set should be the one they
  // were read for.
  for (long i = 1; i <= set.obsCount && i <= kMaxStored; ++i)
    sigmas[static_cast<std::size_t>(i)] = sigmaOf[NormalisedReferenceCode(set.obsRef[i])];
  return sigmas;
}
