#pragma once

#include <string>

#include "errors/element_errors.hpp"
#include "pair/pair_info.hpp"
#include "platform/extended.hpp"

// The errors of the elements as text, the same in the listing of
// orbit-tools errors and on the report page: values with their errors
// (QuoteWithError), the grade with its figures, s, the mass sum.

// The significant digits of s and of the grade's figures.
inline constexpr int kSignificantOfUnitWeightError = 4;
inline constexpr int kSignificantOfFigures = 3;
inline constexpr int kSignificantOfRatios = 2;

// "11.968 ± 0.020": the value and its error as QuoteWithError shows them
// ("2005.041 ± not determined" for an infinite error).
std::string QuotedText(Extended value, Extended error);

// x to `digits` significant digits; "infinite" for +infinity.
std::string SignificantText(Extended x, int digits);

// What a grade says: "well determined" (A), "constrained" (B),
// "preliminary" (C and anything else).
std::string GradeMeaning(char grade);

// The figures a grade rests on: "the measures in use span 1.05 periods,
// largest gap in mean anomaly 92.5 deg, σP/P = 0.0017, σa/a = 0.0049,
// σe = 0.0063".
std::string GradeFigures(const OrbitGrade& grade);

// A parallax (mas, without the unit) as quoted with its error ("33.0 ± 1.2"),
// or as given when its error is not ("33", "33.25").
std::string ParallaxText(const Parallax& parallax);
