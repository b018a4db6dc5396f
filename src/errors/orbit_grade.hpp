#pragma once

#include "errors/element_vector.hpp"
#include "observations/observation_set.hpp"

// The quality grade of an orbit and the figures it rests on.
struct OrbitGrade {
  char grade = 'C';              // 'A' well determined, 'B' constrained, 'C' preliminary
  Extended spanPeriods = 0;      // epochs of the measures in use spanned, in periods
  Extended largestPhaseGap = 0;  // degrees of mean anomaly, around the whole orbit
  Extended relativeErrorP = 0;   // sigma(P) / P
  Extended relativeErrorA = 0;   // sigma(a) / a
  Extended errorE = 0;           // sigma(e)
};

// The quality grade of an orbit from the coverage of its measures and the
// errors of its elements:
//   A (well determined)  the measures in use span at least one period,
//                        leave no gap wider than 120 degrees of mean
//                        anomaly between consecutive measures around the
//                        whole orbit, and sigma(P)/P <= 0.02,
//                        sigma(a)/a <= 0.05, sigma(e) <= 0.05;
//   B (constrained)      they span at least half a period, with
//                        sigma(P)/P <= 0.2 and sigma(e) <= 0.2;
//   C (preliminary)      otherwise.

inline constexpr Extended kGradeASpan = 1;        // periods
inline constexpr Extended kGradeAPhaseGap = 120;  // degrees
inline constexpr Extended kGradeARelativeP = 0.02L;
inline constexpr Extended kGradeARelativeA = 0.05L;
inline constexpr Extended kGradeAErrorE = 0.05L;
inline constexpr Extended kGradeBSpan = 0.5L;  // periods
inline constexpr Extended kGradeBRelativeP = 0.2L;
inline constexpr Extended kGradeBErrorE = 0.2L;

// The grade and its figures.
//   set     the measures; those in use count (epochs relative to set.epochOrigin)
//   values  the elements, ElementIndex order (P years, T calendar year)
//   sigma   their errors; +infinity for one not determined
// Returns the grade with the span in periods, the largest gap in mean
// anomaly (360 with one measure in use; 0 with none) and the relative
// errors (+infinity when P or a is 0).
OrbitGrade GradeOrbit(const ObservationSet& set, const ElementVector& values,
                      const ElementVector& sigma);

// True when the period is not constrained by the measures: they span less
// than half a period, or sigma(P)/P exceeds 0.2 (the conditions of grade B
// on P).
bool PeriodNotConstrained(const OrbitGrade& grade);
