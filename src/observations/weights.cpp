#include "observations/weights.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "observations/byte_order_mark.hpp"
#include "platform/indexed_array.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

constexpr long kClassCount = 10;
constexpr int kCodeWidth = kReferenceCodeWidth;
constexpr int kClassMarkWidth = 6;
constexpr const char* kClassMark = "allmal";

// What a class line of the class table says about one class.
struct ClassEntry {
  bool defined = false;
  long line = 0;  // the line of the last class line for this class
  Extended sigma = 0;
};
using ClassTable = OneBased<ClassEntry, kClassCount>;

// The entry that rates an observation; the last one read wins.
struct WeightSource {
  enum class Kind { kDefaultClass, kReferenceLine, kClassAssignment };
  Kind kind = Kind::kDefaultClass;
  long line = 0;       // line of the entry (reference line or ref10.res line)
  long classNumber = 1;  // for the default class and class assignments
  Extended sigma = 0;    // for reference lines
};

std::string ShowReal(Extended x) {
  char text[64];
  std::snprintf(text, sizeof text, "%Lg", x);
  return text;
}

std::string Where(const std::string& path, long line) {
  return path + ", line " + std::to_string(line);
}

[[noreturn]] void StopOnClassNumber(const std::string& path, long line, long k) {
  StopRun(RunErrorCode::kRangeCheckError, Where(path, line) + ": class number " +
                                              std::to_string(k) + " outside 1 ... " +
                                              std::to_string(kClassCount));
}

// 1/sigma^2, or a stop naming `place` when that is no finite positive weight.
Extended WeightOf(Extended sigma, const std::string& place) {
  if (!(sigma > 0)) {
    StopRun(RunErrorCode::kInvalidFloatingPointOperation,
            place + ": standard error " + ShowReal(sigma) +
                " must be greater than 0 (the weight is 1/sigma^2)");
  }
  const Extended weight = 1 / (sigma * sigma);
  if (!std::isfinite(weight)) {
    StopRun(RunErrorCode::kInvalidFloatingPointOperation,
            place + ": standard error " + ShowReal(sigma) +
                " is so small that its weight 1/sigma^2 is not finite");
  }
  // A weight of 0 (or one so small that it has lost its precision) would
  // take the observation out of every fit unseen, or zero all weights when
  // they are scaled.
  if (!std::isnormal(weight)) {
    StopRun(RunErrorCode::kInvalidFloatingPointOperation,
            place + ": standard error " + ShowReal(sigma) +
                " is so large that its weight 1/sigma^2 is below the smallest normal real");
  }
  return weight;
}

// The table line that gives the standard error of an observation's weight,
// and that standard error.
struct WeightEntry {
  std::string place;
  Extended sigma = 0;
};

WeightEntry EntryOf(const WeightSource& source, const ClassTable& classes,
                    const std::string& classTablePath) {
  if (source.kind == WeightSource::Kind::kReferenceLine)
    return {Where(classTablePath, source.line), source.sigma};
  const ClassEntry& entry = classes[source.classNumber];
  return {Where(classTablePath, entry.line) + " (class " + std::to_string(source.classNumber) + ")",
          entry.sigma};
}

// The weights once capped are scaled by their count over their sum: a sum
// that is not finite would make every weight 0. The entry named is that of
// the largest weight.
void StopOnUnscalableSum(const ObservationSet& set, const ObsArray<WeightSource>& sources,
                         const ClassTable& classes, const std::string& classTablePath) {
  Extended sum = 0;
  long largest = 1;
  for (long i = 1; i <= set.obsCount; ++i) {
    sum = sum + set.obsWeight[i];
    if (set.obsWeight[i] > set.obsWeight[largest]) largest = i;
  }
  if (std::isfinite(sum)) return;
  const WeightEntry entry = EntryOf(sources[largest], classes, classTablePath);
  StopRun(RunErrorCode::kInvalidFloatingPointOperation,
          entry.place + ": standard error " + ShowReal(entry.sigma) +
              " gives weights whose sum is not finite, so they cannot be scaled to a mean of 1");
}

// After scaling, a weight far below the others can have become 0 or have
// lost its precision.
void StopOnVanishedWeight(const ObservationSet& set, const ObsArray<WeightSource>& sources,
                          const ClassTable& classes, const std::string& classTablePath) {
  for (long i = 1; i <= set.obsCount; ++i) {
    if (std::isnormal(set.obsWeight[i]) && set.obsWeight[i] > 0) continue;
    const WeightEntry entry = EntryOf(sources[i], classes, classTablePath);
    StopRun(RunErrorCode::kInvalidFloatingPointOperation,
            entry.place + ": standard error " + ShowReal(entry.sigma) +
                " gives a weight so far below the others that scaled to a mean of 1 it is "
                "below the smallest normal real");
  }
}

// The class lines of the class table.
ClassTable ReadClassLines(TextReader& reader) {
  ClassTable classes;
  while (!reader.AtEnd()) {
    const long line = reader.line();
    if (reader.ReadField(kClassMarkWidth) == kClassMark) {
      const long k = reader.ReadInteger();
      reader.ReadInteger();
      reader.ReadReal();
      const Extended sigma = reader.ReadReal();
      if (k < 1 || k > kClassCount) StopOnClassNumber(reader.path(), line, k);
      classes[k] = ClassEntry{true, line, sigma};
    }
    reader.SkipLine();
  }
  reader.Close();
  return classes;
}

// The weight of class k for an observation rated by `place`.
Extended ClassWeight(const ClassTable& classes, long k, const std::string& classTablePath,
                     const std::string& place) {
  const ClassEntry& entry = classes[k];
  if (!entry.defined) {
    StopRun(RunErrorCode::kRangeCheckError,
            place + ": class " + std::to_string(k) + ", which no class line (\"" + kClassMark +
                "\") of " + classTablePath + " defines");
  }
  return WeightOf(entry.sigma, Where(classTablePath, entry.line) + " (class " +
                                   std::to_string(k) + ")");
}

}  // namespace

void ReadWeights(ObservationSet& set, ObsArray<Extended>& workArray,
                 const std::string& classTablePath, const std::string& referenceTablePath) {
  const long n = set.obsCount;
  for (long i = 1; i <= n; ++i) {
    set.obsWeight[i] = -1;
    set.obsRef[i] = NormalisedReferenceCode(set.obsRef[i]);
  }

  std::optional<TextReader> classPass = TextReader::OpenIfExists(classTablePath, LineEnds::kAny);
  if (!classPass) {
    for (long i = 1; i <= n; ++i) set.obsWeight[i] = 1;
    return;
  }
  StopOnByteOrderMark(classTablePath);
  const ClassTable classes = ReadClassLines(*classPass);

  // Which entry rates each observation; the weights follow once all tables
  // are read, so that only entries that really rate an observation are
  // checked (a table may hold unused or placeholder lines).
  ObsArray<WeightSource> sources;

  {
    TextReader reader(classTablePath, LineEnds::kAny);
    while (!reader.AtEnd()) {
      const long line = reader.line();
      std::string code = reader.ReadField(kCodeWidth);
      reader.ReadInteger();
      reader.ReadReal();
      const Extended sigma = reader.ReadReal();
      reader.SkipLine();
      code = UpperCaseLatin(code);
      for (long i = 1; i <= n; ++i) {
        if (set.obsRef[i] == code)
          sources[i] = WeightSource{WeightSource::Kind::kReferenceLine, line, 0, sigma};
      }
    }
    reader.Close();
  }

  {
    std::optional<TextReader> reader =
        TextReader::OpenIfExists(referenceTablePath, LineEnds::kAny);
    if (!reader) {
      StopRun(RunErrorCode::kFileNotFound,
              referenceTablePath + " (it must exist when " + classTablePath + " does)");
    }
    StopOnByteOrderMark(referenceTablePath);
    while (!reader->AtEnd()) {
      const long line = reader->line();
      std::string code = reader->ReadField(kCodeWidth);
      const long k = reader->ReadInteger();
      reader->SkipLine();
      code = UpperCaseLatin(code);
      for (long i = 1; i <= n; ++i) {
        if (set.obsRef[i] == code)
          sources[i] = WeightSource{WeightSource::Kind::kClassAssignment, line, k, 0};
      }
    }
    reader->Close();
  }

  for (long i = 1; i <= n; ++i) {
    const WeightSource& source = sources[i];
    switch (source.kind) {
      case WeightSource::Kind::kReferenceLine:
        set.obsWeight[i] = WeightOf(source.sigma, Where(classTablePath, source.line));
        break;
      case WeightSource::Kind::kClassAssignment: {
        const std::string place = Where(referenceTablePath, source.line);
        if (source.classNumber < 1 || source.classNumber > kClassCount)
          StopOnClassNumber(referenceTablePath, source.line, source.classNumber);
        set.obsWeight[i] = ClassWeight(classes, source.classNumber, classTablePath, place);
        break;
      }
      case WeightSource::Kind::kDefaultClass:
        if (!classes[1].defined) {
          StopRun(RunErrorCode::kRangeCheckError,
                  classTablePath + " defines no class 1 (no line \"" + kClassMark +
                      " 1 ...\"), the class of observations that no line of " +
                      classTablePath + " or " + referenceTablePath + " names");
        }
        set.obsWeight[i] = ClassWeight(classes, 1, classTablePath, classTablePath);
        break;
    }
  }

  CapWeights(set, workArray);
  StopOnUnscalableSum(set, sources, classes, classTablePath);
  ScaleWeights(set);
  StopOnVanishedWeight(set, sources, classes, classTablePath);
}

void CapWeights(ObservationSet& set, ObsArray<Extended>& workArray) {
  const long n = set.obsCount;
  if (n < 10) {
    for (long i = 1; i <= n; ++i) set.obsWeight[i] = 1;
    return;
  }
  for (long i = 1; i <= n; ++i) workArray[i] = set.obsWeight[i];
  Extended* first = &workArray[1];
  std::sort(first, first + n, std::greater<Extended>());
  const Extended cap = workArray[10];
  for (long i = 1; i <= n; ++i) {
    if (set.obsWeight[i] > cap) set.obsWeight[i] = cap;
  }
}

void ScaleWeights(ObservationSet& set) {
  const long n = set.obsCount;
  if (n < 6) return;
  Extended sum = 0;
  for (long i = 1; i <= n; ++i) sum = sum + set.obsWeight[i];
  if (!(sum > 0)) return;
  const Extended factor = n / sum;
  for (long i = 1; i <= n; ++i) set.obsWeight[i] = set.obsWeight[i] * factor;
}
