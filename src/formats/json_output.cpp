/*
 * Turns the errors of the elements into a JSON document, and a document into text. Small builders
 * make the nested values and ElementErrorsJson puts them under fixed keys. Real numbers pass
 * through Number, and a part that was not computed becomes null while its key stays, so a reader
 * finds the same top-level keys in every result.
 */
#include "formats/json_output.hpp"

#include <cmath>

namespace {

// JSON has no infinity or NaN, so both become null. The narrowing to double drops digits that
// Extended may hold beyond it.
JsonDocument Number(Extended x) {
  if (!std::isfinite(x)) return nullptr;
  return static_cast<double>(x);
}

// An empty optional and a value that is not finite both come out as null and cannot be told apart
// by a reader.
template <class T>
JsonDocument NumberOrNull(const std::optional<T>& x) {
  return x ? Number(*x) : JsonDocument(nullptr);
}

// Writes the full matrix as an array of rows, both indices in the order of element_order, with no
// use made of symmetry.
JsonDocument Matrix(const ElementMatrix& m) {
  JsonDocument rows = JsonDocument::array();
  for (const ElementVector& row : m) {
    JsonDocument r = JsonDocument::array();
    for (Extended x : row) r.push_back(Number(x));
    rows.push_back(r);
  }
  return rows;
}

JsonDocument PercentilesJson(const Percentiles& p) {
  return {{"p16", Number(p.p16)}, {"p50", Number(p.p50)}, {"p84", Number(p.p84)}};
}

JsonDocument GradeJson(const OrbitGrade& g) {
  // The grade is made a string of one letter, since a bare char would be stored as an integer.
  return {{"grade", std::string(1, g.grade)},
          {"span_periods", Number(g.spanPeriods)},
          {"largest_phase_gap", Number(g.largestPhaseGap)},
          {"relative_error_P", Number(g.relativeErrorP)},
          {"relative_error_a", Number(g.relativeErrorA)},
          {"error_e", Number(g.errorE)}};
}

JsonDocument MassJson(const std::optional<MassSum>& mass) {
  if (!mass) return nullptr;
  return {{"value", Number(mass->value)},
          {"sigma", Number(mass->error)},
          {"parallax", Number(mass->parallax.value)},
          {"parallax_error", NumberOrNull(mass->parallax.error)}};
}

// Null as a whole means no Monte Carlo run; an object whose percentiles are null means a run
// without percentiles, and its counts are still given.
JsonDocument MonteCarloJson(const std::optional<MonteCarloResult>& mc) {
  if (!mc) return nullptr;
  JsonDocument percentiles = nullptr;
  if (mc->percentiles) {
    percentiles = JsonDocument::object();
    for (int k = 0; k < kElementCount; ++k)
      percentiles[kElementNames[k]] = PercentilesJson((*mc->percentiles)[k]);
  }
  // The converged count is derived: 1000 data sets with 12 failed give 988.
  return {{"data_sets", mc->dataSets},
          {"seed", mc->seed},
          {"noise", mc->noise == MonteCarloNoise::kGaussian ? "gaussian" : "bootstrap"},
          {"converged", mc->dataSets - mc->failed},
          {"failed", mc->failed},
          {"percentiles", percentiles},
          {"mass_sum", mc->mass ? PercentilesJson(*mc->mass) : JsonDocument(nullptr)}};
}

}  // namespace

JsonDocument ElementErrorsJson(const ElementErrors& e) {
  JsonDocument elements = JsonDocument::object();
  // Readers of JSON need not keep the order of an object's keys, so this array records the element
  // order that the matrices' rows and columns follow.
  JsonDocument order = JsonDocument::array();
  for (int k = 0; k < kElementCount; ++k) {
    order.push_back(kElementNames[k]);
    elements[kElementNames[k]] = {{"value", Number(e.values[k])},
                                  {"sigma", Number(e.sigma[k])},
                                  {"unit", kElementUnits[k]},
                                  {"determined", e.determined[k]}};
  }
  JsonDocument meanLongitude = nullptr;
  // Needs both the value and its error; with one missing the whole entry stays null.
  if (e.meanLongitude && e.meanLongitudeError) {
    meanLongitude = {{"epoch", Number(e.meanEpoch)},
                     {"value", Number(*e.meanLongitude)},
                     {"sigma", Number(*e.meanLongitudeError)}};
  }
  return {{"elements", elements},
          {"element_order", order},
          {"covariance", Matrix(e.covariance)},
          {"correlation", Matrix(e.correlation)},
          {"unit_weight_error", Number(e.unitWeightError)},
          {"degrees_of_freedom", e.degreesOfFreedom},
          {"measures_in_use", e.inUse},
          {"measures_excluded", e.excluded},
          {"condition_number", Number(e.conditionNumber)},
          {"grade", GradeJson(e.grade)},
          {"flags", e.flags},
          {"mean_longitude", meanLongitude},
          {"mass_sum", MassJson(e.mass)},
          {"monte_carlo", MonteCarloJson(e.monteCarlo)}};
}

// Indents by two blanks and ends the text with a line end, which dump does not add.
std::string JsonText(const JsonDocument& document) { return document.dump(2) + "\n"; }
