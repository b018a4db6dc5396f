#include "check/check_listing.hpp"

std::string CheckListing(const InputCheck& check) {
  std::string text;
  for (const CheckFinding& f : check.findings) {
    text += f.file;
    if (f.line > 0) {
      text += ':';
      text += std::to_string(f.line);
    }
    text += f.level == FindingLevel::kWarning ? ": warning: " : ": note: ";
    text += f.text;
    text += '\n';
  }
  const std::string measures =
      std::to_string(check.measures) + (check.measures == 1 ? " measure" : " measures");
  if (check.warnings == 0) {
    text += "verdict: no problems found in " + measures + "\n";
  } else {
    text += "verdict: " + std::to_string(check.warnings) +
            (check.warnings == 1 ? " warning in " : " warnings in ") + measures + "\n";
  }
  return text;
}
