/*
 * Builds the phrases that describe errors, grades, parallaxes and weights, so that different
 * outputs word them alike. Values quoted with an error get their decimals from QuoteWithError, and
 * other figures are cut to a number of significant digits by SignificantText. The functions hold
 * no state and return text without a line end.
 */
#include "errors/element_error_texts.hpp"

#include <cmath>

#include "text/quoted_value.hpp"
#include "text/shown_numbers.hpp"

namespace {

// Written as byte escapes, the signs do not depend on the encoding the compiler assumes for the
// source.
constexpr const char* kPlusMinus = "\xC2\xB1";
constexpr const char* kSigma = "\xCF\x83";

}  // namespace

std::string QuotedText(Extended value, Extended error) {
  const QuotedValue q = QuoteWithError(value, error);
  return q.value + " " + kPlusMinus + " " + q.error;
}

std::string SignificantText(Extended x, int digits) {
  // Tested before the digits are counted, since infinity has no leading digit to count from.
  // Relative errors can be infinite when an element is undetermined.
  if (std::isinf(x)) return "infinite";
  return FixedText(x, DecimalsForDigits(x, digits));
}

std::string GradeMeaning(char grade) {
  switch (grade) {
    case 'A': return "well determined";
    case 'B': return "constrained";
    default: return "preliminary";
  }
}

std::string GradeFigures(const OrbitGrade& g) {
  return "the measures in use span " + SignificantText(g.spanPeriods, kSignificantOfFigures) +
         " periods, largest gap in mean anomaly " +
         SignificantText(g.largestPhaseGap, kSignificantOfFigures) + " deg, " + kSigma +
         "P/P = " + SignificantText(g.relativeErrorP, kSignificantOfRatios) + ", " + kSigma +
         "a/a = " + SignificantText(g.relativeErrorA, kSignificantOfRatios) + ", " + kSigma +
         "e = " + SignificantText(g.errorE, kSignificantOfRatios);
}

std::string ParallaxText(const Parallax& p) {
  if (p.error) return QuotedText(p.value, *p.error);
  std::string text = FixedText(p.value, kUndeterminedDecimals);
  // Trailing zeros go first and then a bare point: "33.000" becomes "33." and then "33", and
  // "33.250" becomes "33.25". The point also protects the zeros of the whole part, as in "30.000",
  // so kUndeterminedDecimals must stay above 0.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string WeightBasisText(const WeightBasis& basis, Extended unitWeightError) {
  if (!basis.absoluteSigmas)
    return "none (no vesa3.res): every measure weighs 1, so no sigma is absolute and the errors "
           "rest on the scatter of the residuals (s) alone";
  std::string text = "1/sigma^2 of the absolute sigmas of vesa3.res and ref10.res (" +
                     SignificantText(basis.lowestSigma, 2) + " ... " +
                     SignificantText(basis.highestSigma, 2) +
                     " arcsec in use), capped and scaled to a mean of 1";
  // An expected error of 0 means that no prediction was made; the test also keeps the ratio from
  // dividing by zero.
  if (basis.expectedUnitWeightError > 0)
    text += "; they predict s = " + SignificantText(basis.expectedUnitWeightError, 2) +
            " arcsec, the residuals give " + SignificantText(unitWeightError, 2) + " (ratio " +
            SignificantText(unitWeightError / basis.expectedUnitWeightError, 3) + ")";
  return text;
}
