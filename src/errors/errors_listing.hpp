#pragma once

#include <string>

#include "errors/element_errors.hpp"

// The errors of the elements of a run as text: the table of the elements
// with their errors (the error to two significant digits, the value to the
// same place, the unit), then s, nu, the measures used and excluded, the
// condition number, the grade and its figures, the flags, the mean
// longitude and the mass sum when given, the correlation matrix, and the
// Monte Carlo percentiles when a Monte Carlo run was made. Lines end with a
// line feed.
std::string ErrorsListing(const ElementErrors& errors);
