/*
 * Builds the JSON document for a set of element errors, with one helper for each nested part.
 * ElementErrorsJson writes the same top-level keys each time: a part that was not computed, such
 * as the mass sum, the weights or the Monte Carlo run, becomes null, so a reader can tell it from
 * a missing key. Matrices are plain arrays of rows, and "element_order" names their rows and
 * columns.
 */
#include "errors/errors_json.hpp"

#include "errors/monte_carlo.hpp"

namespace {

JsonDocument Matrix(const ElementMatrix& m) {
  JsonDocument rows = JsonDocument::array();
  for (const ElementVector& row : m) {
    JsonDocument r = JsonDocument::array();
    for (Extended x : row) r.push_back(JsonNumber(x));
    rows.push_back(r);
  }
  return rows;
}

JsonDocument PercentilesJson(const Percentiles& p) {
  return {{"p16", JsonNumber(p.p16)}, {"p50", JsonNumber(p.p50)}, {"p84", JsonNumber(p.p84)}};
}

JsonDocument GradeJson(const OrbitGrade& g) {
  // The grade is a single char, which the JSON library would store as a number; a string of length
  // one keeps it a letter.
  return {{"grade", std::string(1, g.grade)},
          {"span_periods", JsonNumber(g.spanPeriods)},
          {"largest_phase_gap", JsonNumber(g.largestPhaseGap)},
          {"relative_error_P", JsonNumber(g.relativeErrorP)},
          {"relative_error_a", JsonNumber(g.relativeErrorA)},
          {"error_e", JsonNumber(g.errorE)}};
}

JsonDocument MassJson(const std::optional<MassSum>& mass) {
  if (!mass) return nullptr;
  return {{"value", JsonNumber(mass->value)},
          {"sigma", JsonNumber(mass->error)},
          {"parallax", JsonNumber(mass->parallax.value)},
          {"parallax_error", JsonNumberOrNull(mass->parallax.error)}};
}

JsonDocument WeightsJson(const std::optional<WeightBasis>& w, Extended s) {
  if (!w) return nullptr;
  // Without absolute sigmas the other figures are only zeros, so they are left out.
  if (!w->absoluteSigmas) return {{"absolute_sigmas", false}};
  // An expected error of 0 stands for no prediction; both figures are then null and the division
  // is avoided. With s = 0.0051 and 0.0049 expected, the ratio is about 1.04.
  const bool predicted = w->expectedUnitWeightError > 0;
  return {{"absolute_sigmas", true},
          {"sigma_lowest", JsonNumber(w->lowestSigma)},
          {"sigma_highest", JsonNumber(w->highestSigma)},
          {"expected_unit_weight_error",
           predicted ? JsonNumber(w->expectedUnitWeightError) : JsonDocument(nullptr)},
          {"unit_weight_error_ratio",
           predicted ? JsonNumber(s / w->expectedUnitWeightError) : JsonDocument(nullptr)}};
}

JsonDocument MonteCarloJson(const std::optional<MonteCarloResult>& mc) {
  if (!mc) return nullptr;
  // Stays null when the run has no percentiles, so that this differs from an empty object.
  JsonDocument percentiles = nullptr;
  if (mc->percentiles) {
    percentiles = JsonDocument::object();
    for (int k = 0; k < kElementCount; ++k)
      percentiles[kElementNames[k]] = PercentilesJson((*mc->percentiles)[k]);
  }
  JsonDocument failures = JsonDocument::array();
  // Each reason for a stop becomes its own object with the number of refits that ended that way,
  // rather than a key named after the reason.
  for (const auto& [why, count] : mc->failures)
    failures.push_back({{"stop", why}, {"refits", count}});
  const std::string advice = MonteCarloAdvice(*mc);
  // Converged refits are not stored but derived: 1000 data sets with 12 failures give 988. Empty
  // advice is written as null.
  return {{"data_sets", mc->dataSets},
          {"seed", mc->seed},
          {"noise", mc->noise == MonteCarloNoise::kGaussian ? "gaussian" : "bootstrap"},
          {"converged", mc->dataSets - mc->failed},
          {"failed", mc->failed},
          {"failed_by_stop", failures},
          {"advice", advice.empty() ? JsonDocument(nullptr) : JsonDocument(advice)},
          {"percentiles", percentiles},
          {"mass_sum", mc->mass ? PercentilesJson(*mc->mass) : JsonDocument(nullptr)}};
}

}  // namespace

JsonDocument ElementErrorsJson(const ElementErrors& e) {
  JsonDocument elements = JsonDocument::object();
  JsonDocument order = JsonDocument::array();
  // One loop fills both the names and the values, so "element_order" matches the index order that
  // the matrix rows follow.
  for (int k = 0; k < kElementCount; ++k) {
    order.push_back(kElementNames[k]);
    elements[kElementNames[k]] = {{"value", JsonNumber(e.values[k])},
                                  {"sigma", JsonNumber(e.sigma[k])},
                                  {"unit", kElementUnits[k]},
                                  {"determined", e.determined[k]}};
  }
  JsonDocument meanLongitude = nullptr;
  // Value and error are set together in the calculation; testing both keeps either from being read
  // when unset.
  if (e.meanLongitude && e.meanLongitudeError) {
    meanLongitude = {{"epoch", JsonNumber(e.meanEpoch)},
                     {"value", JsonNumber(*e.meanLongitude)},
                     {"sigma", JsonNumber(*e.meanLongitudeError)}};
  }
  return {{"elements", elements},
          {"element_order", order},
          {"covariance", Matrix(e.covariance)},
          {"correlation", Matrix(e.correlation)},
          {"unit_weight_error", JsonNumber(e.unitWeightError)},
          {"degrees_of_freedom", e.degreesOfFreedom},
          {"measures_in_use", e.inUse},
          {"measures_excluded", e.excluded},
          {"condition_number", JsonNumber(e.conditionNumber)},
          {"grade", GradeJson(e.grade)},
          {"flags", e.flags},
          {"mean_longitude", meanLongitude},
          {"mass_sum", MassJson(e.mass)},
          {"weights", WeightsJson(e.weights, e.unitWeightError)},
          {"monte_carlo", MonteCarloJson(e.monteCarlo)}};
}
