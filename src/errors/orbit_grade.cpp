/*
 * Grades an orbit by how well the measures in use cover it and how small its errors are.
 * GradeOrbit gathers the span in periods, the largest gap in phase and the errors, then tries A, B
 * and C in turn; PeriodNotConstrained holds the test of the period that B rests on.
 */
#include "errors/orbit_grade.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

Extended Ratio(Extended error, Extended value) {
  // An infinite ratio exceeds any finite limit on an error, and 0 / 0 cannot arise.
  if (value == 0) return std::numeric_limits<Extended>::infinity();
  return error / std::fabs(value);
}

}  // namespace

OrbitGrade GradeOrbit(const ObservationSet& set, const ElementVector& values,
                      const ElementVector& sigma) {
  OrbitGrade g;
  const Extended period = values[kElementP];
  // T relative to the epochs of the set.
  const Extended periastron = values[kElementT] - set.epochOrigin;
  std::vector<Extended> phases;
  Extended first = 0;
  Extended last = 0;
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    const Extended t = set.obsEpoch[i];
    if (phases.empty() || t < first) first = t;
    if (phases.empty() || t > last) last = t;
    const Extended cycles = (t - periastron) / period;
    Extended phase = (cycles - std::floor(cycles)) * 360;
    // For a tiny negative number of cycles the fraction can round up to 1, which is phase 0 again.
    if (phase >= 360) phase = 0;
    phases.push_back(phase);
  }
  g.spanPeriods = Ratio(last - first, period);
  std::sort(phases.begin(), phases.end());
  if (!phases.empty()) {
    // The gap across periastron: phases 10, 100 and 350 give 360 - 350 + 10 = 20 here, and the
    // loop then finds 250. A single phase leaves the full 360.
    g.largestPhaseGap = 360 - phases.back() + phases.front();
    for (std::size_t k = 1; k < phases.size(); ++k)
      g.largestPhaseGap = std::max(g.largestPhaseGap, phases[k] - phases[k - 1]);
  }
  g.relativeErrorP = Ratio(sigma[kElementP], period);
  g.relativeErrorA = Ratio(sigma[kElementA], values[kElementA]);
  g.errorE = sigma[kElementE];

  if (g.spanPeriods >= kGradeASpan && g.largestPhaseGap <= kGradeAPhaseGap &&
      g.relativeErrorP <= kGradeARelativeP && g.relativeErrorA <= kGradeARelativeA &&
      g.errorE <= kGradeAErrorE) {
    g.grade = 'A';
  } else if (!PeriodNotConstrained(g) && g.errorE <= kGradeBErrorE) {
    g.grade = 'B';
  } else {
    g.grade = 'C';
  }
  return g;
}

bool PeriodNotConstrained(const OrbitGrade& grade) {
  // Written as a negated pass, so that a NaN in either figure counts as not constrained.
  return !(grade.spanPeriods >= kGradeBSpan && grade.relativeErrorP <= kGradeBRelativeP);
}
