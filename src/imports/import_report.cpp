#include "imports/import_report.hpp"

#include <map>

namespace {

constexpr std::size_t kLongestLineList = 12;

std::string Plural(long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// "2 (lines 18, 19)", at most kLongestLineList numbers.
std::string CountWithLines(const std::vector<long>& lines) {
  std::string text = std::to_string(lines.size()) + (lines.size() == 1 ? " (line " : " (lines ");
  for (std::size_t k = 0; k < lines.size() && k < kLongestLineList; ++k)
    text += (k == 0 ? "" : ", ") + std::to_string(lines[k]);
  return text + (lines.size() > kLongestLineList ? ", ...)" : ")");
}

std::string ReasonText(const SkippedMeasure& s) {
  switch (s.reason) {
    case SkipReason::kNoEpoch:
      return "no epoch";
    case SkipReason::kNoTheta:
      return "no theta";
    case SkipReason::kNoRho:
      return "no rho";
    case SkipReason::kNoPosition:
      return "neither theta nor rho";
    case SkipReason::kTechniqueNotAsked:
      return "technique " + (s.detail.empty() ? std::string("(none)") : s.detail) +
             " not asked for";
    case SkipReason::kTechniqueExcluded:
      return "technique " + s.detail + " excluded";
    case SkipReason::kFlagExcluded:
      return "flag \"" + s.detail + "\" excluded";
  }
  return "";
}

// Groups in the order their first member occurs.
struct Groups {
  std::vector<std::string> order;
  std::map<std::string, std::vector<long>> lines;
  void Add(const std::string& key, long line) {
    if (lines.find(key) == lines.end()) order.push_back(key);
    lines[key].push_back(line);
  }
};

}  // namespace

std::string ImportReport(const MeasureImport& measures, const std::vector<std::string>& notes,
                         const std::string& inputPath, const std::string& pairInfoPath) {
  std::string text = measures.source + ": " + Plural(measures.linesRead, "measure line") +
                     " read, " + std::to_string(measures.used.size()) + " used, " +
                     std::to_string(measures.skipped.size()) + " skipped\n";
  Groups skipped;
  for (const SkippedMeasure& s : measures.skipped) skipped.Add(ReasonText(s), s.line);
  for (const std::string& reason : skipped.order)
    text += "  skipped, " + reason + ": " + CountWithLines(skipped.lines[reason]) + "\n";

  Groups flags;
  Groups techniques;
  for (const ImportedMeasure& m : measures.used) {
    for (char flag : m.flags) flags.Add(std::string(1, flag), m.line);
    if (!m.technique.empty()) techniques.Add(m.technique, m.line);
  }
  for (const std::string& flag : flags.order)
    text += "  used with the flag \"" + flag + "\": " + CountWithLines(flags.lines[flag]) + "\n";
  if (!techniques.order.empty()) {
    text += "  techniques of the measures used:";
    for (const std::string& code : techniques.order)
      text += (code == techniques.order.front() ? " " : ", ") + code + " " +
              std::to_string(techniques.lines[code].size());
    text += "\n";
  }
  for (const std::string& note : notes) text += "  " + note + "\n";
  text += "wrote " + inputPath + " (" + Plural(static_cast<long>(measures.used.size()), "measure") +
          ") and " + pairInfoPath;
  return text;
}

std::vector<std::string> WdsImportNotes(const WdsImport& import) {
  std::vector<std::string> notes;
  const WdsSummaryLine& s = import.summary;
  if (s.measureCount && *s.measureCount != import.measures.linesRead)
    notes.push_back("the summary line (line " + std::to_string(s.line) + ") states " +
                    Plural(*s.measureCount, "measure") + "; the file holds " +
                    Plural(import.measures.linesRead, "measure line") +
                    " of the pair (an excerpt, or a file cut short?)");
  if (!s.ra || !s.dec)
    notes.push_back("the summary line (line " + std::to_string(s.line) +
                    ") gives no position, so pair.txt has no ra and dec");
  if (!import.orbits.empty())
    notes.push_back("pair.txt records " +
                    Plural(static_cast<long>(import.orbits.size()), "published orbit") +
                    " as comments");
  return notes;
}
