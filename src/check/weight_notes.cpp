/*
 * Turns the weights a run gives its measures into readable findings. One pass over the codes
 * writes a note for each, adds the codes rated through a class to a tally by class number, and
 * sets warnings aside. The tally then gives the class notes, a scan of the measures' weights gives
 * the summary, and the warnings go on the end. When no measure carries a real code, a single note
 * replaces all of this.
 */
#include "check/weight_notes.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/number_format.hpp"

namespace {

std::string Measures(long n) { return std::to_string(n) + (n == 1 ? " measure" : " measures"); }

std::string Sigma(Extended sigma) { return FormatTrimmedFixed(sigma, 7) + " arcsec"; }

// A weight after the cap and the scaling, to 4 significant digits.
std::string Weight(Extended w) {
  // The decimals follow the size of the weight: 0.0123 has a log10 of about -1.9, floored to -2,
  // so 3 + 2 = 5 decimals show 4 significant digits. The cap of 12 bounds very small weights. The
  // weight must be above 0 for the logarithm to be finite.
  const int decimals = w >= 1 ? 4 : std::min(12, 3 - static_cast<int>(std::floor(std::log10(w))));
  return FormatTrimmedFixed(w, decimals);
}

std::string Where(const std::string& file, long line) {
  return file + " line " + std::to_string(line);
}

}  // namespace

std::vector<CheckFinding> WeightFindings(const WeightsInEffect& weights, const ObservationSet& set,
                                         const std::string& input) {
  std::vector<CheckFinding> notes;
  std::vector<CheckFinding> warnings;
  // False when the placeholder is the only code, which leads to the single note below. That note
  // reads the weight of measure 1, so the set must hold at least one measure.
  const bool realCodes =
      std::any_of(weights.codes.begin(), weights.codes.end(),
                  [](const CodeWeight& w) { return w.code != kObservationFileRef; });
  if (!realCodes)
    return {{FindingLevel::kNote, weights.classTable, 0,
             "read with " + weights.referenceTable +
                 ": input.txt holds no reference codes, so "
                 "every measure carries the code " +
                 std::string(kObservationFileRef) +
                 " and gets the same weight; scaled to a mean of 1, every weight is " +
                 Weight(set.obsWeight[1])}};
  // Per class: its sigma, measures and codes.
  std::map<long, std::pair<long, long>> classes;
  for (const CodeWeight& w : weights.codes) {
    // Measures of one code share one sigma, so the weight of the code's first measure stands for
    // all of them.
    const std::string weight = Weight(set.obsWeight[w.firstMeasure]);
    std::string text = "code " + w.code + ": sigma " + Sigma(w.sigma) + ", ";
    switch (w.kind) {
      case WeightEntryKind::kReferenceLine:
        text += "its own line";
        break;
      case WeightEntryKind::kClassAssignment:
        text += "class " + std::to_string(w.classNumber) + " (" +
                Where(weights.classTable, w.classLine) + ")";
        break;
      case WeightEntryKind::kDefaultClass:
        text += "class 1, as no line names the code";
        break;
    }
    text += "; " + Measures(w.measures) + ", weight " + weight + " each";
    notes.push_back(
        {FindingLevel::kNote, w.file, w.kind == WeightEntryKind::kDefaultClass ? 0 : w.line, text});
    if (w.kind != WeightEntryKind::kReferenceLine) {
      // A class seen for the first time starts at zero. The pair counts measures first and codes
      // second: two codes of 5 and 7 measures in one class give 12 and 2.
      auto& c = classes[w.classNumber];
      c.first += w.measures;
      c.second += 1;
    }
    if (w.kind == WeightEntryKind::kDefaultClass && (w.code != kObservationFileRef || realCodes))
      warnings.push_back(
          {FindingLevel::kWarning, input, 0,
           "the code " + w.code + " (" + Measures(w.measures) +
               ") is named by no line of vesa3.res or ref10.res, so it takes class 1 (sigma " +
               Sigma(w.sigma) + "); add a line for it if that is not its error"});
  }
  for (const auto& [k, counts] : classes) {
    // The search always finds a code, because a class enters the tally only through a code that
    // passes this same test. The notes come in rising class number, the order of the map.
    const auto member =
        std::find_if(weights.codes.begin(), weights.codes.end(), [k = k](const CodeWeight& w) {
          return w.kind != WeightEntryKind::kReferenceLine && w.classNumber == k;
        });
    notes.push_back({FindingLevel::kNote, weights.classTable, member->classLine,
                     "class " + std::to_string(k) + ": sigma " + Sigma(member->sigma) + ", " +
                         Measures(counts.first) + " of " + std::to_string(counts.second) +
                         (counts.second == 1 ? " code" : " codes")});
  }
  // Measures are numbered from 1 to obsCount, so measure 1 seeds both ends and the loop starts at
  // 2.
  Extended low = set.obsWeight[1], high = set.obsWeight[1];
  for (long i = 2; i <= set.obsCount; ++i) {
    low = std::min(low, set.obsWeight[i]);
    high = std::max(high, set.obsWeight[i]);
  }
  notes.push_back(
      {FindingLevel::kNote, input, 0,
       std::to_string(weights.codes.size()) + (weights.codes.size() == 1 ? " code" : " codes") +
           ": each measure weighs 1/sigma^2 of its code's sigma (absolute, arcsec), "
           "capped at the tenth largest and scaled to a mean of 1: " +
           (low == high ? "every weight is " + Weight(low)
                        : "the weights run from " + Weight(low) + " to " + Weight(high))});
  notes.insert(notes.end(), warnings.begin(), warnings.end());
  return notes;
}
