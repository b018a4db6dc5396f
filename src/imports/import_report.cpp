/*
 * Turns the results of an import into lines of text for the person who ran it. Nothing is printed
 * or written to disk here: the functions only build strings. WeightNotes and WdsImportNotes give
 * lists of lines in the form ImportReport takes as its notes, so they are called before it.
 * ImportReport's last line says that the files were written, so its text is to be shown only after
 * that has happened. Where items are grouped, a map finds the group and a separate vector of keys
 * keeps the order of first occurrence.
 */
#include "imports/import_report.hpp"

#include <map>
#include <optional>

#include "platform/text_reader.hpp"

namespace {

// Bounds the length of a line, not the count in front of it: a group of 40 lines still says 40.
constexpr std::size_t kLongestLineList = 12;

// Only adds an "s", so the word must have a regular plural; 0 takes the plural too ("0 measures").
std::string Plural(long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// "2 (lines 18, 19)", at most kLongestLineList numbers.
std::string CountWithLines(const std::vector<long>& lines) {
  std::string text = std::to_string(lines.size()) + (lines.size() == 1 ? " (line " : " (lines ");
  // With exactly 12 lines all are listed and the bracket closes; with 13 the first 12 are followed
  // by ", ...".
  for (std::size_t k = 0; k < lines.size() && k < kLongestLineList; ++k)
    text += (k == 0 ? "" : ", ") + std::to_string(lines[k]);
  return text + (lines.size() > kLongestLineList ? ", ...)" : ")");
}

// The text is also the key by which ImportReport groups skipped lines, so two skips share a line
// of the report exactly when their texts agree. Putting the code or flag into the text is what
// gives each its own group.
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
  // Reached only by a value outside the cases above. With no default in the switch, a compiler
  // that checks enumerations can point out a newly added reason.
  return "";
}

// Groups in the order their first member occurs.
struct Groups {
  // The map iterates in sorted order, so the order of first occurrence has to be kept apart.
  std::vector<std::string> order;
  std::map<std::string, std::vector<long>> lines;
  void Add(const std::string& key, long line) {
    // Must come before lines[key], which creates the entry; the other way round, no key would ever
    // enter the order.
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
    // A measure counts once under each of its different flags, so the counts of the flag lines can
    // add up to more than the measures used.
    for (char flag : m.flags) flags.Add(std::string(1, flag), m.line);
    if (!m.technique.empty()) techniques.Add(m.technique, m.line);
  }
  for (const std::string& flag : flags.order)
    text += "  used with the flag \"" + flag + "\": " + CountWithLines(flags.lines[flag]) + "\n";
  // Without a single technique code, as in a table that has none, the whole line is left out.
  if (!techniques.order.empty()) {
    text += "  techniques of the measures used:";
    for (const std::string& code : techniques.order)
      text += (code == techniques.order.front() ? " " : ", ") + code + " " +
              std::to_string(techniques.lines[code].size());
    text += "\n";
  }
  for (const std::string& note : notes) text += "  " + note + "\n";
  // The last line carries no line feed, as the caller's message supplies the end.
  text += "wrote " + inputPath + " (" + Plural(static_cast<long>(measures.used.size()), "measure") +
          ") and " + pairInfoPath;
  return text;
}

// One pass over the groups sums the measures by source of sigma, finds the range of sigmas and
// collects the groups of each reference. The pointers kept refer into tables.groups, which stays
// unchanged for the whole call.
std::vector<std::string> WeightNotes(const ImportWeightTables& tables,
                                     const TechniqueSigmaTable* techniques) {
  long stated = 0, technique = 0, unstated = 0;
  std::optional<Extended> low, high;
  std::string lowText, highText;
  std::map<std::string, std::vector<const WeightCodeGroup*>> byReference;
  std::vector<std::string> references;
  // The nested conditional selects one of the three counters itself, and the += then acts on it.
  // Every source other than kStated and kTechnique is counted as unstated.
  for (const WeightCodeGroup& g : tables.groups) {
    (g.source == SigmaSource::kStated      ? stated
     : g.source == SigmaSource::kTechnique ? technique
                                           : unstated) += g.measures;
    Extended sigma = 0;
    // Sigmas are compared as numbers but kept as texts, so the note shows the digits as written. A
    // text that does not parse leaves the range alone; the first that does sets both ends, so
    // testing low later is enough for both.
    if (ParseDecimalReal(g.sigmaText, &sigma)) {
      if (!low || sigma < *low) low = sigma, lowText = g.sigmaText;
      if (!high || sigma > *high) high = sigma, highText = g.sigmaText;
    }
    if (byReference.find(g.reference) == byReference.end()) references.push_back(g.reference);
    byReference[g.reference].push_back(&g);
  }
  std::string text = "weights: vesa3.res and ref10.res rate " +
                     Plural(static_cast<long>(tables.groups.size()), "code");
  if (low) text += ", sigma " + lowText + " ... " + highText + " arcsec";
  text += ": stated by the file for " + Plural(stated, "measure");
  // The test also guards techniques->source, as the pointer is null when no table was used.
  if (techniques) text += ", the technique's (" + techniques->source + ") for " +
                          Plural(technique, "measure");
  if (unstated > 0) text += ", none stated for " + Plural(unstated, "measure") + " (class 1)";
  std::vector<std::string> notes = {text};
  for (const std::string& reference : references) {
    const auto& groups = byReference[reference];
    // A reference with a single group has nothing to compare; only those split over two or more
    // are reported.
    if (groups.size() < 2) continue;
    std::string line = "reference " + (reference.empty() ? std::string("(none)") : reference) +
                       " has measures of " + std::to_string(groups.size()) + " sigmas:";
    // Comparing with the first pointer only picks the separator: a blank before the first group, a
    // comma before the others.
    for (const WeightCodeGroup* g : groups)
      line += std::string(g == groups.front() ? " " : ", ") + CodeToken(g->code) + " " +
              (g->sigmaText.empty() ? "(none stated)" : g->sigmaText + " arcsec") + " (" +
              (g->basis.empty() ? "no error stated" : g->basis) + ", " +
              Plural(g->measures, "measure") + ")";
    notes.push_back(line);
  }
  return notes;
}

std::vector<std::string> WdsImportNotes(const WdsImport& import) {
  std::vector<std::string> notes;
  const WdsSummaryLine& s = import.summary;
  // An absent count gives no note, while a stated 0 is compared like any other number.
  if (s.measureCount && *s.measureCount != import.measures.linesRead)
    notes.push_back("the summary line (line " + std::to_string(s.line) + ") states " +
                    Plural(*s.measureCount, "measure") + "; the file holds " +
                    Plural(import.measures.linesRead, "measure line") +
                    " of the pair (an excerpt, or a file cut short?)");
  // One missing coordinate is enough for the note.
  if (!s.ra || !s.dec)
    notes.push_back("the summary line (line " + std::to_string(s.line) +
                    ") gives no position, so pair.txt has no ra and dec");
  if (!import.orbits.empty())
    notes.push_back("pair.txt records " +
                    Plural(static_cast<long>(import.orbits.size()), "published orbit") +
                    " as comments");
  return notes;
}
