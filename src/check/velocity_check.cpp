/*
 * Reports on a pair's velocity file: a warning for each velocity without a positive sigma, then
 * notes on the number per component, on how the times were read and on the lines skipped. The
 * measures themselves are left as they are.
 */
#include "check/velocity_check.hpp"

#include <algorithm>

std::vector<CheckFinding> CheckVelocities(const VelocityFile& file) {
  std::vector<CheckFinding> findings;
  for (const VelocityMeasure& m : file.measures) {
    if (m.sigma && *m.sigma > 0) continue;
    findings.push_back({FindingLevel::kWarning, file.path, m.line,
                        std::string(m.sigma ? "the velocity's sigma is 0"
                                            : "the velocity has no sigma") +
                            ": a combined fit cannot weigh it (--rv-floor adds a floor)"});
  }
  const auto a = std::count_if(file.measures.begin(), file.measures.end(),
                               [](const VelocityMeasure& m) {
                                 return m.component == VelocityComponent::kPrimary;
                               });
  // Whatever is not the primary counts as B, so the two numbers add up to all the measures.
  const auto b = static_cast<long>(file.measures.size()) - a;
  // Added even for a file without measures, as "0 velocities of A and 0 of B". The remark on a
  // single-lined pair needs some of A and none of B, as with 5 and 0.
  findings.push_back({FindingLevel::kNote, file.path, 0,
                      std::to_string(a) + (a == 1 ? " velocity" : " velocities") + " of A and " +
                          std::to_string(b) + " of B" +
                          (b == 0 && a > 0 ? " (single-lined)" : "")});
  // Without measures there are no times to explain, so this note is left out.
  if (!file.measures.empty())
    findings.push_back({FindingLevel::kNote, file.path, 0,
                        "times read as " + TimeScalesText(file) +
                            (file.modifiedJulian ? ", as its line \"# time: MJD\" says"
                                                 : "; times of 10000 ... 99999 are JD - 2400000 "
                                                   "unless a line \"# time: MJD\" says MJD")});
  if (!file.skipped.empty()) {
    std::string lines;
    for (const SkippedVelocity& s : file.skipped)
      lines += (lines.empty() ? "" : ", ") + std::to_string(s.line) + " (" + s.tag + ")";
    findings.push_back({FindingLevel::kNote, file.path, 0,
                        "skipped, not a component's velocity: lines " + lines});
  }
  return findings;
}
