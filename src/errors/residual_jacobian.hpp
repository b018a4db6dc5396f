#pragma once

#include <Eigen/Core>
#include <functional>

#include "errors/element_errors.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// The weighted residuals of a fit and their derivatives with respect to the
// seven elements.

// 2n residuals, arcsec: k w dRho, then k w arc, for each measure in use in
// index order (WeightedResidualVector).
using ResidualVector = Eigen::Matrix<Extended, Eigen::Dynamic, 1>;
// 2n rows, one column per element in ElementIndex order; entries in arcsec
// per unit of the element (per year, per degree, ...).
using ResidualJacobianMatrix = Eigen::Matrix<Extended, Eigen::Dynamic, kElementCount>;

// The residuals of the measures in use against the orbit of `elements`,
// exactly as the report's RMS takes them (ComputeResiduals).
//   set       measures, weights and exclusions; epochs relative to set.epochOrigin
//   elements  in ElementIndex order, the report's units; any values
ResidualVector WeightedResiduals(const ObservationSet& set, const ElementVector& elements);

// The steps of the difference quotients for the elements, times `scale`:
//   P, T   1e-7 P years (T moves the mean anomaly as P does)
//   e      1e-7
//   a      1e-7 a arcsec (1e-10 for a = 0)
//   i, Node, omega  1e-5 degrees (about 1.7e-7 radians)
// Each moves the positions by about 1e-7 of the separation. Central
// differences of these steps carry a truncation error of order 1e-13 and a
// rounding error of order 1e-12 of the derivative in extended precision, so
// that steps ten times larger or smaller give the same derivatives to far
// better than 1e-4.
ElementVector DifferenceSteps(const ElementVector& elements, Extended scale = 1);

// Which way a difference quotient looks from the value of an element.
enum class DifferenceStencil { kCentral, kForward, kBackward };

// The stencil that keeps every evaluation of a difference of step `step` on
// the element's side of a boundary where the positions change their formula
// or their smoothness: forward when e - step would fall below 0 (or below 1
// from e >= 1) and when a - step would reach 0, backward when e + step would
// reach 1; central otherwise and for the other elements.
//   element  ElementIndex
DifferenceStencil StencilOfElement(int element, Extended value, Extended step);

// The derivative of residuals along one parameter by the difference
// quotient of `stencil`: (r(x + h) - r(x - h)) / 2h, or the second-order
// one-sided (-3 r(x) + 4 r(x + h) - r(x + 2h)) / 2h (h negative for the
// backward one), with h the exactly representable difference of x + step
// (x - step backward) and x.
//   at         the residuals with the parameter at a value (the others
//              as they are)
//   atX        the residuals at x itself (the one-sided quotients use it)
//   x, step    the parameter's value and the step, step > 0
ResidualVector DifferenceQuotient(const std::function<ResidualVector(Extended value)>& at,
                                  const ResidualVector& atX, Extended x, Extended step,
                                  DifferenceStencil stencil);

struct ResidualJacobian {
  ResidualVector residuals;         // at the elements
  ResidualJacobianMatrix jacobian;  // d residual / d element
};

// The residuals and their Jacobian at the elements, by central differences
// of the steps DifferenceSteps(elements, stepScale).
// Notes: where a central difference would cross e = 0 or e = 1 (or a = 0),
// the second-order one-sided difference of the same step is taken instead,
// -3 r(x) + 4 r(x + h) - r(x + 2h) over 2h (or its mirror), so that every
// evaluation stays on the side of the element. Each step is the exactly
// representable difference of the displaced and the given value.
ResidualJacobian JacobianOfResiduals(const ObservationSet& set, const ElementVector& elements,
                                     Extended stepScale = 1);

// The error of unit weight of the residuals at the minimum,
// s = sqrt(sum r^2 / nu) with nu = size - 7 (= 2n - 7), arcsec.
//   residuals  more than 7 values
Extended UnitWeightErrorOf(const ResidualVector& residuals);
