#pragma once

#include <vector>

#include "errors/element_errors.hpp"
#include "fit/fit_model.hpp"
#include "fit/local_fit.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// The model of an orbit for the local fit: the seven Campbell elements as
// parameters 0 ... 6 in ElementIndex order, named as errors --json names
// them (P, T, e, a, i, Node, omega), in the report's units (P years, T a
// calendar year, a arcsec, angles degrees, i < 90 for direct motion).
//
// Derivatives: difference quotients of the steps of DifferenceSteps (P, T
// 1e-7 P; e 1e-7; a 1e-7 a; angles 1e-5 degrees), central except where a
// central one would cross e = 0, e = 1 or a = 0 (StencilOfElement). A
// parameter a caller appends after the seven (K1, K2, V0 of a combined
// orbit) is stepped by 1e-7 max(|value|, 1) in its own unit, centrally.
//
// Form: after each step an e below 0 becomes -e with omega + 180 and
// T + P / 2, an a below 0 becomes |a| (the same positions); a step to
// e >= 1 or P <= 0 is not admitted, nor the turn of a negative e when
// omega or T is fixed. At the end T is brought within half a period of the
// start's, i into [0, 180], Node within 90 degrees of the start's (Node
// and omega turned together by half turns, which predicts the same
// positions) and Node and omega into [0, 360) -- each only when free.
FitModel OrbitFitModel(const ElementVector& start);

// The elements of a fit's values (their first seven).
ElementVector ElementsOfValues(const FitVector& values);

// The fitted elements of a fit of an orbit model (its first seven
// parameters).
ElementVector FittedElements(const FitResult& fit);

// The positions of the measures in use of a set as a data type: for each,
// in index order, dRho / sigma and arc / sigma (arc = dTheta rho_obs in
// arcsec, as the report takes it), against the orbit of the values' first
// seven parameters.
//   set    measures with exclusions, epochs relative to set.epochOrigin;
//          copied into the data type
//   sigma  arcsec, > 0, one per measure of the set (element i - 1 for
//          measure i), the absolute errors of the measures; empty: the
//          run's weights instead, sigma_i = 1 / (k w_i) with k the
//          reciprocal of their mean (the report's residuals k w dRho,
//          relative: the fit is then scaled by its unit-weight variance)
// Named "positions"; 2 residuals and 1 measure per measure in use; its
// sigma absolute exactly when given.
// Notes: a sigma that is not above 0 or a count that is not the set's
// stops the run with the range check error.
FitDataType PositionData(const ObservationSet& set, const std::vector<Extended>& sigma = {});
