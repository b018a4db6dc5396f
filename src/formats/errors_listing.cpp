/*
 * Renders the errors of the orbital elements as one plain text, from the element table through the
 * fit's figures, grade and flags to the correlations. The helpers return finished pieces and
 * ErrorsListing appends them in the order they are read. Decimals mostly follow from the size of
 * the error or figure shown; the correlations and the mean epoch have fixed places. The mean
 * longitude, the mass sum and the Monte Carlo section are left out when their values are absent.
 */
#include "formats/errors_listing.hpp"

#include <cmath>

#include "formats/quoted_value.hpp"
#include "formats/shown_numbers.hpp"
#include "formats/text_table.hpp"

namespace {

// These signs are UTF-8 bytes, so whatever shows the listing must read it as UTF-8.
constexpr const char* kPlusMinus = "\xC2\xB1";
constexpr const char* kSigma = "\xCF\x83";
constexpr const char* kNu = "\xCE\xBD";
constexpr const char* kSolarMasses = "solar masses";
constexpr int kSignificantOfS = 4;
constexpr int kSignificantOfFigures = 3;
constexpr int kCorrelationDecimals = 3;

// A figure to `digits` significant digits; "infinite" for +infinity.
std::string Significant(Extended x, int digits) {
  // Caught first, since an infinite figure has no leading digit from which to work out decimals.
  if (std::isinf(x)) return "infinite";
  return FixedText(x, DecimalsForDigits(x, digits));
}

// A value as given, without trailing zeros ("33", "33.25").
std::string AsGiven(Extended x) {
  std::string text = FixedText(x, kUndeterminedDecimals);
  // With 33.2500 the cut leaves 33.25; with 33.0000 it leaves "33." and the next line drops the
  // point. This needs a text with decimals: a bare 30 would lose its own zero.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Any grade other than A or B reads as preliminary.
std::string GradeName(char grade) {
  switch (grade) {
    case 'A':
      return "well determined";
    case 'B':
      return "constrained";
    default:
      return "preliminary";
  }
}

std::string Quoted(Extended value, Extended error) {
  const QuotedValue q = QuoteWithError(value, error);
  return q.value + " " + kPlusMinus + " " + q.error;
}

// The plus-minus sign is part of the error cell, and that column is left-aligned, so the signs
// stand under one another whatever the length of the errors.
std::string ElementTable(const ElementErrors& e) {
  TextTable table({{"element", ColumnAlign::kLeft},
                   {"value"},
                   {std::string(kPlusMinus) + " " + kSigma, ColumnAlign::kLeft},
                   {"unit", ColumnAlign::kLeft}});
  for (int k = 0; k < kElementCount; ++k) {
    const QuotedValue q = QuoteWithError(e.values[k], e.sigma[k]);
    table.AddRow(
        {kElementNames[k], q.value, std::string(kPlusMinus) + " " + q.error, kElementUnits[k]});
  }
  return table.Render();
}

// The sigma sign directly before P/P and a/a makes the label read as the error over the value,
// while e is given with its plain error.
std::string GradeLine(const OrbitGrade& g) {
  return std::string("grade ") + g.grade + " (" + GradeName(g.grade) +
         "): the measures in use span " + Significant(g.spanPeriods, kSignificantOfFigures) +
         " periods, largest gap in mean anomaly " +
         Significant(g.largestPhaseGap, kSignificantOfFigures) + " deg, " + kSigma +
         "P/P = " + Significant(g.relativeErrorP, 2) + ", " + kSigma +
         "a/a = " + Significant(g.relativeErrorA, 2) + ", " + kSigma +
         "e = " + Significant(g.errorE, 2) + "\n";
}

std::string CorrelationTable(const ElementErrors& e) {
  std::vector<TextColumn> columns = {{"", ColumnAlign::kLeft}};
  for (const char* name : kElementNames) columns.push_back({name});
  TextTable table(columns);
  for (int i = 0; i < kElementCount; ++i) {
    std::vector<std::string> row = {kElementNames[i]};
    // The matrix is symmetric, so a row stops at its diagonal: row i has i + 1 figures after the
    // name and is shorter than the heading.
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
  // Half the span from 16% to 84% plays the part of a sigma. For 1.00 and 1.50 it is 0.25, whose
  // two digits put the three percentiles at two decimals.
  const Extended halfWidth = (p.p84 - p.p16) / 2;
  // A half-width of zero, as when the refits agree exactly, or one that is not finite has no
  // leading digit, so a fixed number of decimals stands in.
  const int decimals = halfWidth > 0 && std::isfinite(halfWidth) ? DecimalsForTwoDigits(halfWidth)
                                                                 : kUndeterminedDecimals;
  return {name, FixedAt(p.p16, decimals), FixedAt(p.p50, decimals), FixedAt(p.p84, decimals), unit};
}

std::string MonteCarloSection(const MonteCarloResult& mc) {
  const long converged = mc.dataSets - mc.failed;
  std::string text = "Monte Carlo: " + std::to_string(mc.dataSets) + " data sets (" +
                     NoiseName(mc.noise) + ", seed " + std::to_string(mc.seed) +
                     "): " + std::to_string(converged) + " refits converged, " +
                     std::to_string(mc.failed) + " failed\n";
  // Returns before the table, so a mass row cannot appear without the element rows.
  if (!mc.percentiles) {
    text += "no refit converged: no percentiles\n";
    return text;
  }
  TextTable table(
      {{"element", ColumnAlign::kLeft}, {"16%"}, {"50%"}, {"84%"}, {"unit", ColumnAlign::kLeft}});
  for (int k = 0; k < kElementCount; ++k)
    table.AddRow(PercentileRow(kElementNames[k], (*mc.percentiles)[k], kElementUnits[k]));
  if (mc.mass) table.AddRow(PercentileRow("mass", *mc.mass, kSolarMasses));
  text += table.Render();
  return text;
}

}  // namespace

std::string ErrorsListing(const ElementErrors& e) {
  std::string text = ElementTable(e);
  // A measure gives two residuals and the orbit takes seven parameters, hence 2n - 7: 20 measures
  // leave 33. The number printed is the stored one, not recomputed here.
  text += "\ns = " + Significant(e.unitWeightError, kSignificantOfS) +
          " arcsec (error of unit weight), " + kNu +
          " = 2n - 7 = " + std::to_string(e.degreesOfFreedom) + "\n";
  text += "measures: " + std::to_string(e.inUse) + " in use, " + std::to_string(e.excluded) +
          " excluded\n";
  text += "condition number: " + Significant(e.conditionNumber, kSignificantOfFigures) + "\n";
  text += GradeLine(e.grade);
  // Writes a line even without flags, so that their absence is stated.
  if (e.flags.empty()) text += "flags: none\n";
  for (const std::string& flag : e.flags) text += "flag: " + flag + "\n";
  // Both the value and its error must be present, since the line quotes them together.
  if (e.meanLongitude && e.meanLongitudeError) {
    text += "mean longitude at " + FixedAt(e.meanEpoch, 2) + ": " +
            Quoted(*e.meanLongitude, *e.meanLongitudeError) + " deg\n";
  }
  if (e.mass) {
    const Parallax& p = e.mass->parallax;
    // A parallax without an error has nothing to set its rounding, so it is shown as given.
    text += "mass sum: " + Quoted(e.mass->value, e.mass->error) + " " + kSolarMasses +
            " (parallax " + (p.error ? Quoted(p.value, *p.error) : AsGiven(p.value)) + " mas)\n";
  }
  text += "\ncorrelations\n";
  text += CorrelationTable(e);
  if (e.monteCarlo) {
    text += '\n';
    text += MonteCarloSection(*e.monteCarlo);
  }
  return text;
}
