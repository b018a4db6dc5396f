/*
 * Gives a fit model's parameter values and residuals as plain vectors, and finds a parameter by
 * name.
 */
#include "fit/fit_model.hpp"

#include <cctype>

FitVector ParameterValues(const FitModel& model) {
  FitVector values(static_cast<Eigen::Index>(model.parameters.size()));
  for (std::size_t k = 0; k < model.parameters.size(); ++k)
    values(static_cast<Eigen::Index>(k)) = model.parameters[k].value;
  return values;
}

FitVector StackedResiduals(const FitModel& model, const FitVector& values) {
  Eigen::Index rows = 0;
  for (const FitDataType& data : model.data) rows += data.size;
  FitVector r(rows);
  Eigen::Index row = 0;
  for (const FitDataType& data : model.data) {
    // Each type writes directly into its own rows of `r`: sizes 4 and 3 fill rows 0 to 3 and 4 to
    // 6.
    data.residuals(values, r.segment(row, data.size));
    row += data.size;
  }
  return r;
}

int ParameterIndex(const std::vector<FitParameter>& parameters, const std::string& name) {
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    std::string lower = parameters[k].name;
    // The cast matters: std::tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == parameters[k].name || name == lower) return static_cast<int>(k);
  }
  return -1;
}
