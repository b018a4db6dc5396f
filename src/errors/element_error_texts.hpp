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

// What the weights rest on, one sentence for the text and the page:
//   "1/sigma^2 of the absolute sigmas of vesa3.res and ref10.res (0.005 ...
//   0.1 arcsec in use), capped and scaled to a mean of 1; they predict
//   s = 0.0049 arcsec, the residuals give 0.0051 (ratio 1.04)"
//   "none (no vesa3.res): every measure weighs 1, so no sigma is absolute
//   and the errors rest on the scatter of the residuals (s) alone"
//   basis            of the run
//   unitWeightError  s of the residuals, arcsec
std::string WeightBasisText(const WeightBasis& basis, Extended unitWeightError);
