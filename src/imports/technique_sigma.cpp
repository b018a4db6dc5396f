/*
 * Turns a text table of technique patterns and sigmas into entries, and finds the entry that rates
 * a given technique code. Parsing checks the lines in order and stops the run at the first bad
 * one, so a returned table has at least one entry, with distinct, non-empty patterns and sigmas
 * above 0; the lookup counts on this. The built-in table is kept as text and goes through the same
 * parser as a user's table.
 */
#include "imports/technique_sigma.hpp"

#include "text/shown_text.hpp"
#include "text/text_lines.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

// The default table, in the file format, so that the text docs and users
// copy is the table itself.
constexpr const char* kDefaultTable =
    "# technique  sigma (arcsec)  what\n"
    "I*   0.001   long-baseline optical interferometry\n"
    "Hg   0.001   Gaia\n"
    "G*   0.001   Gaia\n"
    "S*   0.005   speckle interferometry\n"
    "A*   0.005   adaptive optics\n"
    "H*   0.01    Hipparcos and Tycho\n"
    "C*   0.05    CCD imaging\n"
    "P*   0.05    photographic plates\n"
    "M*   0.1     micrometer\n"
    "V*   0.1     visual estimates\n"
    "*    0.1     any other technique, or none stated\n";

// A standard error beyond this is no position measure's (and its weight
// 1/sigma^2 would lose precision when scaled among real ones).
constexpr Extended kLargestSigma = 1e6L;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The last word allowed takes the rest of the line, inner blanks kept and trailing ones cut: with
// most = 3, "S* 0.005 speckle interferometry" gives "S*", "0.005" and "speckle interferometry". A
// shorter line gives fewer words, a blank one none.
std::vector<std::string> Words(std::string_view line, std::size_t most) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (words.size() < most) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos >= line.size()) return words;
    if (words.size() + 1 == most) {
      std::size_t end = line.size();
      while (end > pos && IsBlank(line[end - 1])) --end;
      words.emplace_back(line.substr(pos, end - pos));
      return words;
    }
    std::size_t end = pos;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    words.emplace_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// A "*" passes only as the last character, so "S**" and "*S" both fail. SigmaOfTechnique calls
// back() on a pattern, hence the refusal of an empty one.
bool ValidPattern(const std::string& p) {
  for (std::size_t k = 0; k < p.size(); ++k) {
    const auto u = static_cast<unsigned char>(p[k]);
    if (u <= 32 || u >= 127) return false;
    if (p[k] == '*' && k + 1 != p.size()) return false;
  }
  return !p.empty();
}

}  // namespace

TechniqueSigmaTable ParseTechniqueSigmaTable(const std::string& name, std::string_view bytes) {
  TechniqueSigmaTable table;
  table.source = name;
  // Skipped lines are counted too, so that messages and entry.line give the line as an editor
  // shows it.
  long number = 0;
  for (const std::string_view line : TextLines(bytes)) {
    ++number;
    const std::vector<std::string> words = Words(line, 3);
    if (words.empty() || words[0][0] == '#') continue;
    TechniqueSigma entry;
    entry.line = number;
    entry.pattern = words[0];
    if (!ValidPattern(entry.pattern))
      StopOnDataLine(name, number,
                     "the technique " + ShownText(entry.pattern) +
                         " is no code of printable characters with at most a final \"*\"");
    // !(sigma > 0) also turns away a NaN, which a test for sigma <= 0 would let through.
    if (words.size() < 2 || !ParseDecimalReal(words[1], &entry.sigma) || !(entry.sigma > 0) ||
        entry.sigma > kLargestSigma)
      StopOnDataLine(name, number,
                     "a line holds a technique code and its sigma in arcsec (a number above 0), "
                     "e.g. \"S* 0.005 speckle\"");
    entry.sigmaText = words[1];
    if (words.size() > 2) entry.remark = words[2];
    for (const TechniqueSigma& earlier : table.entries)
      if (earlier.pattern == entry.pattern)
        StopOnDataLine(name, number,
                       "the technique " + ShownText(entry.pattern) + " stands on line " +
                           std::to_string(earlier.line) + " already");
    table.entries.push_back(std::move(entry));
  }
  if (table.entries.empty())
    StopRun(RunErrorCode::kDataError,
            name + ": no technique with its sigma (lines \"PATTERN SIGMA\", e.g. \"S* 0.005\")");
  return table;
}

const TechniqueSigmaTable& DefaultTechniqueSigmas() {
  // Parsed at the first call only; the reference stays valid until the program ends.
  static const TechniqueSigmaTable table =
      ParseTechniqueSigmaTable("the technique table of orbit-tools", kDefaultTable);
  return table;
}

std::string DefaultTechniqueSigmaText() { return kDefaultTable; }

// The result points into table.entries, so it must not outlive the table or a change to its
// entries. With the default table "Hg" returns its exact entry at once, "Ha" gets "H*" (prefix 1
// beats the 0 of "*"), and an empty code gets "*".
const TechniqueSigma* SigmaOfTechnique(const TechniqueSigmaTable& table, const std::string& code) {
  const TechniqueSigma* best = nullptr;
  std::size_t bestLength = 0;
  for (const TechniqueSigma& entry : table.entries) {
    const std::string& p = entry.pattern;
    if (p == code && !code.empty()) return &entry;
    if (p.back() != '*') continue;
    const std::size_t prefix = p.size() - 1;
    if (code.compare(0, prefix, p, 0, prefix) != 0 || code.size() < prefix) continue;
    if (prefix > 0 && code.empty()) continue;
    // The test for no best yet is what lets "*" in: its prefix length 0 is not above the starting
    // bestLength of 0.
    if (!best || prefix > bestLength) {
      best = &entry;
      bestLength = prefix;
    }
  }
  return best;
}
