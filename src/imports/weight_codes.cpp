/*
 * Gives measures short weight codes and writes the table text that ties each code to a sigma.
 * ClassesOfTechniques turns a technique table into an ordered list of sigma texts, and
 * AssignWeightCodes takes such a list, groups the measures by reference, sigma and source, gives
 * each group its own code, then writes the codes back into the measures. Classes are matched by
 * their text, so both functions must format sigmas through SigmaText. Codes are compared in
 * normalised form throughout.
 */
#include "imports/weight_codes.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "imports/measure_sigma.hpp"
#include "observations/reference_code.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

// 34 marks; 0 and 1 are not among them. With the unmarked code, one reference can have at most 35
// codes, the number the error message computes.
constexpr const char* kMarks = "23456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* kNoReference = "NOREF";
// The weight tables take a line starting with this for a class line.
constexpr const char* kClassMark = "allmal";
constexpr std::size_t kClassCount = 10;

using GroupKey = std::tuple<std::string, std::string, SigmaSource>;

// The reference as a code's characters: blanks and bytes outside printable
// ASCII as "_" (input.txt holds a code as one token of printable ASCII).
std::string CodeCharacters(const std::string& reference) {
  std::string out;
  for (char c : reference) {
    const auto u = static_cast<unsigned char>(c);
    // Works byte by byte, so a two-byte UTF-8 letter becomes "__".
    out.push_back(u <= 32 || u >= 127 ? '_' : c);
  }
  return out;
}

std::string Filled(std::string code) {
  // Pads a short code and cuts a long one, so every code has the same width and its last place can
  // be overwritten by a mark.
  code.resize(kReferenceCodeWidth, '_');
  return code;
}

// A code input.txt reads back as this code, and the tables as no class line.
bool Readable(const std::string& code) {
  // The test is on the token without its padding: "1234____" counts as the number 1234. CodeToken
  // never empties a non-empty code, so token[0] exists.
  const std::string token = CodeToken(code);
  return !IsDecimalRealText(token) && token[0] != '#' && code.rfind(kClassMark, 0) != 0;
}

std::string BaseCode(const std::string& reference) {
  std::string characters = CodeCharacters(reference);
  if (characters.empty()) characters = kNoReference;
  std::string code = Filled(characters.substr(0, kReferenceCodeWidth));
  // The leading "R" makes the code readable at the cost of one character: "1234" becomes
  // "R1234___".
  if (!Readable(code)) code = Filled(("R" + characters).substr(0, kReferenceCodeWidth));
  return code;
}

// The first code from `base` with a mark in its last place that is readable
// and not yet taken; empty when none is left.
std::string MarkedCode(const std::string& base, const std::set<std::string>& taken) {
  for (const char* mark = kMarks; *mark; ++mark) {
    std::string code = base;
    code[kReferenceCodeWidth - 1] = *mark;
    // Tested again because the mark can change how the code reads: from "1234567A" the marks 2 to
    // 9 give plain numbers such as "12345672" and are passed over.
    if (Readable(code) && taken.count(NormalisedReferenceCode(code)) == 0) return code;
  }
  return {};
}

std::string Remark(const WeightCodeGroup& g) {
  return g.reference.empty() ? "(no reference)" : CodeCharacters(g.reference);
}

std::string CountText(long n) { return std::to_string(n) + (n == 1 ? " measure" : " measures"); }

}  // namespace

AccuracyClasses ClassesOfTechniques(const TechniqueSigmaTable& table) {
  std::vector<const TechniqueSigma*> entries;
  for (const TechniqueSigma& e : table.entries) entries.push_back(&e);
  // Largest sigma first, so class 1 is the least accurate one, which measures without a sigma of
  // their own fall back to.
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const TechniqueSigma* a, const TechniqueSigma* b) { return a->sigma > b->sigma; });
  AccuracyClasses classes;
  for (const TechniqueSigma* e : entries) {
    const std::string text = SigmaText(e->sigma);
    // Sigmas that differ but print alike share one class, since the tables hold only the text.
    if (std::find(classes.begin(), classes.end(), text) == classes.end()) classes.push_back(text);
  }
  if (classes.size() > kClassCount)
    StopRun(RunErrorCode::kDataError, table.source + " holds " + std::to_string(classes.size()) +
                                          " different sigmas; the weight tables hold at most " +
                                          std::to_string(kClassCount) + " accuracy classes");
  return classes;
}

std::string CodeToken(const std::string& code) {
  std::string token = code;
  while (!token.empty() && token.back() == '_') token.pop_back();
  // A code made up of underscores alone is returned whole.
  return token.empty() ? code : token;
}

ImportWeightTables AssignWeightCodes(std::vector<ImportedMeasure>& measures,
                                     const AccuracyClasses& classes) {
  ImportWeightTables tables;
  std::map<GroupKey, std::size_t> groupOf;
  std::vector<std::size_t> measureGroup;
  for (const ImportedMeasure& m : measures) {
    // The source is part of the key because stated sigmas go to a different table from the rest,
    // even when the text is equal.
    const GroupKey key{m.reference, m.sigma ? SigmaText(*m.sigma) : "", m.sigmaSource};
    // The index offered is that of the group about to be appended; for a known key emplace leaves
    // the old index in place.
    auto [at, added] = groupOf.emplace(key, tables.groups.size());
    if (added) {
      WeightCodeGroup g;
      g.reference = m.reference;
      g.sigmaText = std::get<1>(key);
      g.source = m.sigmaSource;
      g.basis = m.sigmaBasis;
      g.firstLine = m.line;
      tables.groups.push_back(g);
    }
    ++tables.groups[at->second].measures;
    measureGroup.push_back(at->second);
  }

  // The first group of each reference keeps the reference's code, before
  // any mark is given, so that a mark never takes another reference's code.
  std::set<std::string> taken;
  std::set<std::string> referencesCoded;
  std::vector<bool> coded(tables.groups.size(), false);
  for (std::size_t k = 0; k < tables.groups.size(); ++k) {
    WeightCodeGroup& g = tables.groups[k];
    if (!referencesCoded.insert(g.reference).second) continue;
    const std::string base = BaseCode(g.reference);
    // A reference cut to the same code as an earlier one stays uncoded here and gets a marked code
    // in the next pass.
    if (taken.count(NormalisedReferenceCode(base)) != 0) continue;  // shares 8 characters
    g.code = base;
    taken.insert(NormalisedReferenceCode(base));
    coded[k] = true;
  }
  for (std::size_t k = 0; k < tables.groups.size(); ++k) {
    if (coded[k]) continue;
    WeightCodeGroup& g = tables.groups[k];
    // The second sigma of "Izm2019" gets "Izm20192", or the next free mark if that is taken.
    g.code = MarkedCode(BaseCode(g.reference), taken);
    if (g.code.empty())
      StopRun(RunErrorCode::kDataError,
              "the measures of the reference " + Remark(g) + " have more sigmas than " +
                  std::to_string(std::string(kMarks).size() + 1) +
                  " codes of 8 characters can tell apart; import them with --no-weights");
    taken.insert(NormalisedReferenceCode(g.code));
  }

  for (std::size_t c = 0; c < classes.size(); ++c)
    tables.classTable += std::string(kClassMark) + " " + std::to_string(c + 1) + " 0 0 " +
                         classes[c] + (c == 0 ? "  class 1: measures without a code too\n" : "\n");
  for (WeightCodeGroup& g : tables.groups) {
    // A stated sigma stands in the class table under the group's own code, so it needs no accuracy
    // class and no reference line.
    if (g.source == SigmaSource::kStated) {
      tables.classTable += g.code + " " + std::to_string(g.measures) + " 0 " + g.sigmaText + "  " +
                           Remark(g) + ": " + g.basis + ", " + CountText(g.measures) + "\n";
      continue;
    }
    if (g.source == SigmaSource::kUnstated || g.source == SigmaSource::kNone) {
      // Class 1 has the largest sigma, so an unknown error is never taken for a small one.
      g.classNumber = 1;
    } else {
      const auto at = std::find(classes.begin(), classes.end(), g.sigmaText);
      if (at == classes.end())
        StopRun(RunErrorCode::kDataError, "the sigma " + g.sigmaText + " arcsec of " + g.basis +
                                              " is that of no accuracy class");
      // Class numbers count from 1, as in the class lines written above.
      g.classNumber = static_cast<long>(at - classes.begin()) + 1;
    }
    tables.referenceTable +=
        g.code + " " + std::to_string(g.classNumber) + "  " + Remark(g) + ": " +
        (g.classNumber == 1 && g.sigmaText.empty() ? "no error stated" : g.basis) + ", sigma " +
        (g.sigmaText.empty() ? classes[0] : g.sigmaText) + ", " + CountText(g.measures) + "\n";
  }
  // measureGroup was filled in the order of the measures, so the two must stay in step until here.
  for (std::size_t i = 0; i < measures.size(); ++i)
    measures[i].code = tables.groups[measureGroup[i]].code;
  return tables;
}
