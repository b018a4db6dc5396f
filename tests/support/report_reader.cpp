/*
 * Reads a report in one pass, with the current part deciding how a line is taken: labelled values
 * first, then the table in use, then the excluded one. Headings switch the part and are not stored
 * as data.
 */
#include "support/report_reader.hpp"

#include <sstream>

#include "support/text_lines.hpp"

namespace {

std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

ParsedReport ParseReport(const std::string& text) {
  ParsedReport r;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  enum { kHead, kInUse, kExcluded } part = kHead;
  for (const std::string& line : r.lines) {
    if (line.rfind("    Ep ", 0) == 0) {
      part = kInUse;
      continue;
    }
    if (line == "excluded:") {
      part = kExcluded;
      continue;
    }
    if (line.empty()) continue;
    if (part == kHead) {
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string label = Trim(line.substr(0, eq));
      const std::string value = Trim(line.substr(eq + 1));
      if (value == "undefined") {
        r.rmsUndefined = true;
        continue;
      }
      // stold ignores text after the number, throws when there is none, and a repeated label keeps
      // its last value.
      r.values[label] = std::stold(value);
      continue;
    }
    std::vector<std::string> words = WordsOf(line);
    std::vector<Extended> fields;
    for (std::size_t k = 0; k < words.size(); ++k) {
      // The tenth word of an excluded line is text and goes to excludedRefs; the weight after it
      // thus becomes fields[9].
      if (part == kExcluded && k == 9) {
        r.excludedRefs.push_back(words[k]);
        continue;
      }
      fields.push_back(std::stold(words[k]));
    }
    (part == kInUse ? r.inUse : r.excluded).push_back(fields);
  }
  return r;
}
