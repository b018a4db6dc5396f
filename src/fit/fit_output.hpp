#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "fit/local_fit.hpp"

// The result of a local fit as text and as JSON, in the keys of
// errors --json where they mean the same.

// The JSON of a fit:
//   elements            {NAME: {value, sigma, unit, determined, fixed}} in
//                       model order; sigma null when fixed or not determined
//   element_order       the names in model order
//   free                the names of the free parameters: the order of
//                       the rows of covariance and correlation
//   covariance, correlation  free x free
//   unit_weight_error   sqrt(chi^2 / nu) (arcsec for relative position
//                       weights; a number of sigma for absolute ones)
//   degrees_of_freedom  nu
//   absolute_sigma      whether the covariance is left unscaled
//   condition_number    of the Jacobian with unit columns (null: no full rank)
//   chi2                {TYPE: {chi2, n}} for each data type
//   fit                 {start, stop, converged, iterations}
//   start               the start values {NAME: value}
//   start: where it came from; empty: not given
nlohmann::ordered_json FitResultJson(const FitResult& fit, const std::string& start);

// The fit as a listing: where it started, how it stopped, the parameters
// with their sigma ("fixed", "not determined"), chi^2 and n of each data
// type, nu and the error of unit weight, the correlations of the free
// parameters.
std::string FitListing(const FitResult& fit, const std::string& start);

// "11.912 ± 0.019", "0 (fixed)", "2005.0412 ± not determined": a
// parameter of a fit as the listings show it.
std::string FittedParameterText(const FitResult& fit, std::size_t k);
