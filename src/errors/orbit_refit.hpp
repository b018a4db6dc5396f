#pragma once

#include "errors/element_vector.hpp"
#include "errors/refit_stop.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// A damped least-squares refinement (Levenberg-Marquardt) of the seven
// elements, minimising the report's RMS (the residuals of
// WeightedResiduals) from a given orbit.
//
// Each iteration takes the Jacobian of JacobianOfResiduals with its
// columns scaled to unit length and solves the damped problem
//   min |J d + r|^2 + lambda |d|^2
// by a QR decomposition of J stacked on sqrt(lambda) I; a step that lowers
// the sum of squares is taken and lambda divided by 10, otherwise lambda is
// multiplied by 10 and the step solved again. An eccentricity below 0 is
// turned into the same orbit with e > 0 (omega + 180, T + P / 2), an a
// below 0 into |a| (the positions use |a|); a step to e >= 1 or P <= 0 or
// to non-finite residuals is refused like one that raises the sum.

inline constexpr int kRefitIterations = 100;  // Jacobians at most
inline constexpr Extended kRefitStartDamping = 1e-3L;
inline constexpr Extended kRefitLargestDamping = 1e12L;
// Converged when the undamped (Gauss-Newton) step would lower the sum of
// squares by at most this fraction of it: the residuals are then
// orthogonal to the Jacobian's columns to about 1e-6.
inline constexpr Extended kRefitTolerance = 1e-12L;

struct RefitResult {
  ElementVector elements{};  // in the form nearest the start (see NearestForm)
  bool converged = false;
  RefitStop stop = RefitStop::kStartNotFinite;
  StepRefusal refusal = StepRefusal::kNone;
  int iterations = 0;         // Jacobians computed
  Extended sumOfSquares = 0;  // of the weighted residuals at `elements`, arcsec^2
};

// Refines the elements from `start`.
//   set    measures with weights and exclusions; more than 3 in use
//   start  the orbit to start from, ElementIndex order, e in [0, 1), P > 0
// Returns the last iterate with converged = false when the limit of
// iterations or of the damping is reached first, or the residuals at the
// start are not finite; `stop` and `refusal` say which.
RefitResult RefitElements(const ObservationSet& set, const ElementVector& start);

// The same orbit with e >= 0 and a >= 0: an e below 0 becomes -e with
// omega + 180 and T + P / 2 (E - e sin E = M for e < 0 is
// E' + e sin E' = M' with E = E' + pi and M = M' + pi, which turns X and
// Y round by half a turn), an a below 0 becomes |a| (the positions use |a|).
ElementVector WithPositiveEccentricity(ElementVector elements);

// The same orbit in the form nearest `reference`: T within half a period
// of the reference's, Node within 90 degrees of it (Node and omega moved
// together by half turns), omega within 180 degrees, i folded into
// [0, 180] (the positions depend on cos i only).
ElementVector NearestForm(const ElementVector& elements, const ElementVector& reference);
