/*
 * Turns the errors of a run into the plain text listing. ErrorsListing builds one string from top
 * to bottom: the table of the elements, the figures that fit on a line each, the correlation
 * matrix and, after a Monte Carlo run, its section. Optional parts are tested before they are
 * read, so a run without a parallax, weights or Monte Carlo result simply gives a shorter text.
 * The helpers read their arguments and keep no state, so the order of the calls is nothing but the
 * order of the text.
 */
#include "errors/errors_listing.hpp"

#include <algorithm>
#include <cmath>

#include "errors/element_digits.hpp"
#include "errors/element_error_texts.hpp"
#include "errors/monte_carlo.hpp"
#include "text/quoted_value.hpp"
#include "text/text_table.hpp"

namespace {

// The symbols outside ASCII are spelled as UTF-8 bytes, so the output does not depend on the
// encoding the compiler assumes for the source.
constexpr const char* kPlusMinus = "\xC2\xB1";
constexpr const char* kSigma = "\xCF\x83";
constexpr const char* kNu = "\xCE\xBD";
constexpr const char* kSolarMasses = "solar masses";
constexpr int kCorrelationDecimals = 3;

std::string ElementTable(const ElementErrors& e) {
  TextTable table({{"element", ColumnAlign::kLeft},
                   {"value"},
                   {std::string(kPlusMinus) + " " + kSigma, ColumnAlign::kLeft},
                   {"unit", ColumnAlign::kLeft}});
  for (int k = 0; k < kElementCount; ++k) {
    // Value and error come out of one call because the place the value is rounded to follows from
    // its error.
    const QuotedValue q = QuoteWithError(e.values[k], e.sigma[k], kElementLeastDecimals[k]);
    table.AddRow(
        {kElementNames[k], q.value, std::string(kPlusMinus) + " " + q.error, kElementUnits[k]});
  }
  return table.Render();
}

std::string GradeLine(const OrbitGrade& g) {
  // The leading std::string matters: g.grade is a char, and adding it to a bare literal would move
  // a pointer instead of appending the letter.
  return std::string("grade ") + g.grade + " (" + GradeMeaning(g.grade) + "): " + GradeFigures(g) +
         "\n";
}

std::string CorrelationTable(const ElementErrors& e) {
  std::vector<TextColumn> columns = {{"", ColumnAlign::kLeft}};
  for (const char* name : kElementNames) columns.push_back({name});
  TextTable table(columns);
  for (int i = 0; i < kElementCount; ++i) {
    std::vector<std::string> row = {kElementNames[i]};
    // The matrix is symmetric, so only the lower triangle with the diagonal is written: the first
    // row holds one figure, the seventh all seven.
    for (int j = 0; j <= i; ++j) row.push_back(FixedAt(e.correlation[i][j], kCorrelationDecimals));
    table.AddRow(row);
  }
  return table.Render();
}

std::string NoiseName(MonteCarloNoise noise) {
  return noise == MonteCarloNoise::kGaussian ? "Gaussian noise of s" : "residual bootstrap";
}

// A row of percentiles to the place that shows their half-width to two
// digits.
std::vector<std::string> PercentileRow(const std::string& name, const Percentiles& p,
                                       const std::string& unit) {
  const Extended halfWidth = (p.p84 - p.p16) / 2;
  // A half-width of 0 arises when a single refit converged, since its three percentiles are then
  // the same value; no number of digits follows from that, nor from an infinite width, hence the
  // fixed fallback.
  const int decimals = halfWidth > 0 && std::isfinite(halfWidth) ? DecimalsForTwoDigits(halfWidth)
                                                                 : kUndeterminedDecimals;
  return {name, FixedAt(p.p16, decimals), FixedAt(p.p50, decimals), FixedAt(p.p84, decimals), unit};
}

// "P 1100 ... 96000 yr": the range of an element over the failed refits'
// last iterates.
std::string FailedRange(const MonteCarloResult& mc, int k) {
  // The zeros are placeholders: the first failed refit sets both ends. Iterates of 1100 and 96000
  // give 1100 ... 96000, where a minimum begun at 0 would have stayed at 0. With no failed refit
  // the range would read as 0 to 0, so the caller asks only when there is one.
  Extended low = 0, high = 0;
  bool any = false;
  for (const MonteCarloRefit& r : mc.refits) {
    if (r.converged) continue;
    low = any ? std::min(low, r.elements[k]) : r.elements[k];
    high = any ? std::max(high, r.elements[k]) : r.elements[k];
    any = true;
  }
  return std::string(kElementNames[k]) + " " + SignificantText(low, 3) + " ... " +
         SignificantText(high, 3);
}

std::string MonteCarloSection(const MonteCarloResult& mc, const ElementVector& reported) {
  const long converged = mc.dataSets - mc.failed;
  std::string text = "Monte Carlo: " + std::to_string(mc.dataSets) + " data sets (" +
                     NoiseName(mc.noise) + ", seed " + std::to_string(mc.seed) +
                     "): " + std::to_string(converged) + " refits converged, " +
                     std::to_string(mc.failed) + " failed\n";
  // Failed refits do not enter the percentiles, so their causes and the reach of their last
  // iterates are shown here, beside the reported P and e for comparison.
  if (mc.failed > 0) {
    text += "failed refits, by the stop each met:\n";
    for (const auto& [why, count] : mc.failures)
      text += "  " + std::to_string(count) + (count == 1 ? " refit: " : " refits: ") + why + "\n";
    text += "their last iterates span " + FailedRange(mc, kElementP) + " yr, " +
            FailedRange(mc, kElementE) + " (reported: P " +
            SignificantText(reported[kElementP], 5) + " yr, e " +
            SignificantText(reported[kElementE], 4) + ")\n";
    text += MonteCarloAdvice(mc) + "\n";
  }
  // The percentiles are absent when nothing converged; leaving here keeps the loop below from
  // reading an empty optional.
  if (!mc.percentiles) {
    text += "no refit converged: no percentiles\n";
    return text;
  }
  TextTable table(
      {{"element", ColumnAlign::kLeft}, {"16%"}, {"50%"}, {"84%"}, {"unit", ColumnAlign::kLeft}});
  for (int k = 0; k < kElementCount; ++k)
    table.AddRow(PercentileRow(kElementNames[k], (*mc.percentiles)[k], kElementUnits[k]));
  // The mass row can rest on fewer refits than the rows above it, as a converged refit whose drawn
  // parallax is not above 0 has no mass.
  if (mc.mass) table.AddRow(PercentileRow("mass", *mc.mass, kSolarMasses));
  text += table.Render();
  return text;
}

}  // namespace

std::string ErrorsListing(const ElementErrors& e) {
  std::string text = ElementTable(e);
  // Each measure gives two residuals and the orbit takes seven parameters: 10 measures in use
  // leave 13 degrees of freedom.
  text += "\ns = " + SignificantText(e.unitWeightError, kSignificantOfUnitWeightError) +
          " arcsec (error of unit weight), " + kNu +
          " = 2n - 7 = " + std::to_string(e.degreesOfFreedom) + "\n";
  text += "measures: " + std::to_string(e.inUse) + " in use, " + std::to_string(e.excluded) +
          " excluded\n";
  if (e.weights) text += "weights: " + WeightBasisText(*e.weights, e.unitWeightError) + "\n";
  text += "condition number: " + SignificantText(e.conditionNumber, kSignificantOfFigures) + "\n";
  text += GradeLine(e.grade);
  if (e.flags.empty()) text += "flags: none\n";
  for (const std::string& flag : e.flags) text += "flag: " + flag + "\n";
  // Both are needed, as the longitude is quoted to the place its error sets.
  if (e.meanLongitude && e.meanLongitudeError) {
    text += "mean longitude at " + FixedAt(e.meanEpoch, 2) + ": " +
            QuotedText(*e.meanLongitude, *e.meanLongitudeError) + " deg\n";
  }
  if (e.mass) {
    const Parallax& p = e.mass->parallax;
    text += "mass sum: " + QuotedText(e.mass->value, e.mass->error) + " " + kSolarMasses +
            " (parallax " + ParallaxText(p) + " mas)\n";
  }
  text += "\ncorrelations\n";
  text += CorrelationTable(e);
  if (e.monteCarlo) {
    text += '\n';
    text += MonteCarloSection(*e.monteCarlo, e.values);
  }
  return text;
}
