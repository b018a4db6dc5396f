/*
 * Turns a finished fit into output, as JSON for programs and as a text listing for people. Both
 * walk the parameters in the model's order, where the values, sigmas and determined flags share
 * one index, and treat fixed parameters apart because they have no fitted error. The correlations
 * are indexed differently, by position in the list of free parameters, which has to be mapped back
 * to reach a name. Nothing is refitted here; the one derived quantity is the error of unit weight.
 */
#include "fit/fit_output.hpp"

#include <cmath>

#include "errors/element_error_texts.hpp"
#include "platform/number_format.hpp"
#include "text/quoted_value.hpp"
#include "text/text_table.hpp"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kPlusMinus = "\xC2\xB1";
constexpr const char* kSigma = "\xCF\x83";
constexpr const char* kNu = "\xCE\xBD";
constexpr const char* kChi = "\xCF\x87";
constexpr int kCorrelationDecimals = 3;

// JSON has no NaN or infinity, so a non-finite number becomes null. Finite ones are narrowed from
// Extended to double.
Json Number(Extended x) {
  if (!std::isfinite(x)) return nullptr;
  return static_cast<double>(x);
}

Json MatrixJson(const FitMatrix& m) {
  Json rows = Json::array();
  for (Eigen::Index i = 0; i < m.rows(); ++i) {
    Json row = Json::array();
    for (Eigen::Index j = 0; j < m.cols(); ++j) row.push_back(Number(m(i, j)));
    rows.push_back(row);
  }
  return rows;
}

Extended UnitWeightError(const FitResult& fit) { return std::sqrt(fit.unitWeightVariance); }

// A value held fixed, as given: as many decimals as it has (up to 9).
std::string FixedValueText(Extended x) { return FormatTrimmedFixed(x, 9); }

}  // namespace

// `start` describes where the fit began and goes under "fit"; the numeric starting values go under
// the top-level "start".
Json FitResultJson(const FitResult& fit, const std::string& start) {
  Json elements = Json::object();
  // The names are repeated in an array because a JSON reader need not keep the order of an
  // object's members.
  Json order = Json::array();
  Json startValues = Json::object();
  for (std::size_t k = 0; k < fit.parameters.size(); ++k) {
    const FitParameter& p = fit.parameters[k];
    // A null sigma is ambiguous by itself: it stands for a fixed parameter or for a sigma that is
    // not finite. The "fixed" member tells them apart.
    elements[p.name] = {{"value", Number(p.value)},
                        {"sigma", p.fixed ? Json(nullptr) : Number(fit.sigma[k])},
                        {"unit", p.unit},
                        {"determined", static_cast<bool>(fit.determined[k])},
                        {"fixed", p.fixed}};
    order.push_back(p.name);
    startValues[p.name] = Number(fit.start(static_cast<Eigen::Index>(k)));
  }
  // Lists the names in the order of the correlation matrix's rows and columns, so a reader needs
  // it to label them.
  Json free = Json::array();
  for (int k : fit.free) free.push_back(fit.parameters[static_cast<std::size_t>(k)].name);
  Json chi2 = Json::object();
  for (const FitDataChi2& c : fit.chi2PerType)
    chi2[c.name] = {{"chi2", Number(c.chi2)}, {"n", c.measures}, {"residuals", c.residuals}};
  return {{"elements", elements},
          {"element_order", order},
          {"free", free},
          {"covariance", MatrixJson(fit.covariance)},
          {"correlation", MatrixJson(fit.correlation)},
          {"unit_weight_error", Number(UnitWeightError(fit))},
          {"degrees_of_freedom", fit.degreesOfFreedom},
          {"absolute_sigma", fit.absoluteSigma},
          {"condition_number", Number(fit.conditionNumber)},
          {"chi2", chi2},
          {"fit",
           {{"start", start},
            {"stop", FitStopText(fit.stop)},
            {"converged", fit.stop == FitStop::kConverged},
            {"iterations", fit.iterations}}},
          {"start", startValues}};
}

std::string FittedParameterText(const FitResult& fit, std::size_t k) {
  const FitParameter& p = fit.parameters[k];
  if (p.fixed) return FixedValueText(p.value) + " (fixed)";
  return QuotedText(p.value, fit.sigma[k]);
}

std::string FitListing(const FitResult& fit, const std::string& start) {
  std::string text = "Local fit from " + start + ": " + FitStopText(fit.stop) + " after " +
                     std::to_string(fit.iterations) + " iteration" +
                     (fit.iterations == 1 ? "" : "s") + "\n";
  TextTable table({{"element", ColumnAlign::kLeft},
                   {"value"},
                   {std::string(kPlusMinus) + " " + kSigma, ColumnAlign::kLeft},
                   {"unit", ColumnAlign::kLeft}});
  for (std::size_t k = 0; k < fit.parameters.size(); ++k) {
    const FitParameter& p = fit.parameters[k];
    // A fixed parameter has no error to round by, so its value is printed as given and the row
    // skips QuoteWithError.
    if (p.fixed) {
      table.AddRow({p.name, FixedValueText(p.value), "fixed", p.unit});
      continue;
    }
    const QuotedValue q = QuoteWithError(p.value, fit.sigma[k]);
    table.AddRow({p.name, q.value, std::string(kPlusMinus) + " " + q.error, p.unit});
  }
  text += table.Render();
  // Residuals of relative weights keep the unit of the data (arcsec for
  // positions): their sum of squares is no chi^2 of absolute errors. The
  // error of unit weight has the unit when every data type shares it.
  std::string relativeUnit;
  bool oneUnit = true;
  for (const FitDataChi2& c : fit.chi2PerType) {
    if (!c.absoluteSigma) {
      // The first relative type sets the unit and later ones must match it: arcsec followed by
      // km/s clears the flag, and the error of unit weight is then printed without a unit. Types
      // with absolute sigma are passed over.
      oneUnit = oneUnit && (relativeUnit.empty() || relativeUnit == c.unit);
      relativeUnit = c.unit;
    }
    text += std::string(kChi) + "\xC2\xB2 of the " + c.name + ": " +
            SignificantText(c.chi2, kSignificantOfUnitWeightError) +
            (c.absoluteSigma || c.unit.empty() ? "" : " " + c.unit + "\xC2\xB2") + " (" +
            std::to_string(c.measures) + " measures, " + std::to_string(c.residuals) +
            " residuals" + (c.absoluteSigma ? ", absolute sigma" : ", relative weights") + ")\n";
  }
  // States whether the covariance was scaled by chi^2/nu. The error of unit weight is its square
  // root, so a chi^2/nu of 4 gives 2, and it is shown only for relative weights.
  text +=
      std::string(kNu) + " = " + std::to_string(fit.degreesOfFreedom) + ", " + kChi + "\xC2\xB2/" +
      kNu + " = " + SignificantText(fit.unitWeightVariance, kSignificantOfUnitWeightError) + "; " +
      (fit.absoluteSigma
           ? "the sigma taken as absolute: the covariance is not scaled"
           : "the covariance scaled by " + std::string(kChi) + "\xC2\xB2/" + kNu +
                 " (error of unit weight " +
                 SignificantText(UnitWeightError(fit), kSignificantOfUnitWeightError) +
                 (oneUnit && !relativeUnit.empty() ? " " + relativeUnit : std::string()) + ")") +
      "\n";
  // Fixed parameters are skipped, since the data were never asked to determine them.
  for (std::size_t k = 0; k < fit.parameters.size(); ++k)
    if (!fit.parameters[k].fixed && !fit.determined[k])
      text += fit.parameters[k].name + " is not determined by the data\n";
  // A single free parameter correlates only with itself, so the table starts at two.
  if (fit.free.size() > 1) {
    text += "correlations of the free elements:\n";
    std::vector<TextColumn> columns = {{"", ColumnAlign::kLeft}};
    for (int k : fit.free) columns.push_back({fit.parameters[static_cast<std::size_t>(k)].name});
    TextTable correlations(columns);
    // The matrix is symmetric, so row i stops at its diagonal: three free parameters give rows of
    // one, two and three numbers. Here i and j are positions in `free`, not parameter indices;
    // only the name lookup goes through fit.free.
    for (std::size_t i = 0; i < fit.free.size(); ++i) {
      std::vector<std::string> row = {fit.parameters[static_cast<std::size_t>(fit.free[i])].name};
      for (std::size_t j = 0; j <= i; ++j)
        row.push_back(
            FixedAt(fit.correlation(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)),
                    kCorrelationDecimals));
      correlations.AddRow(row);
    }
    text += correlations.Render();
  }
  return text;
}
