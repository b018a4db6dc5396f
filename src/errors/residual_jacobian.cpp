/*
 * Computes the weighted residuals of an orbit and differentiates them numerically, one element at
 * a time. JacobianOfResiduals evaluates the residuals once at the given elements, then for each
 * column takes a step from DifferenceSteps and a side from StencilOfElement and passes both to
 * DifferenceQuotient, which calls back for the residuals at displaced values.
 */
#include "errors/residual_jacobian.hpp"

#include <cmath>
#include <vector>

#include "pair/orbit_model.hpp"
#include "pair/residuals.hpp"

namespace {

constexpr Extended kRelativeStep = 1e-7L;
constexpr Extended kEccentricityStep = 1e-7L;
constexpr Extended kSmallestAxisStep = 1e-10L;
constexpr Extended kAngleStep = 1e-5L;  // degrees

}  // namespace

DifferenceStencil StencilOfElement(int element, Extended value, Extended step) {
  using Stencil = DifferenceStencil;
  if (element == kElementE) {
    // With a step of 1e-7, e = 5e-8 looks forward, while e = 1e-7 stays central because its lower
    // point is exactly 0.
    if (value >= 0 && value - step < 0) return Stencil::kForward;
    if (value < 1 && value + step >= 1) return Stencil::kBackward;
    if (value >= 1 && value - step < 1) return Stencil::kForward;
  }
  // Unlike e, a may not even touch 0, hence <= here.
  if (element == kElementA && value >= 0 && value - step <= 0) return Stencil::kForward;
  return Stencil::kCentral;
}

ResidualVector WeightedResiduals(const ObservationSet& set, const ElementVector& elements) {
  const OrbitModel model = MakeOrbitModel(ReportElementsOf(elements), set.epochOrigin);
  const std::vector<Extended> r = WeightedResidualVector(ComputeResiduals(model, set));
  // The map only views r, and the conversion to the return type copies the values before r is
  // destroyed.
  return Eigen::Map<const ResidualVector>(r.data(), static_cast<Eigen::Index>(r.size()));
}

ElementVector DifferenceSteps(const ElementVector& elements, Extended scale) {
  ElementVector steps{};
  const Extended periodStep = kRelativeStep * std::fabs(elements[kElementP]);
  steps[kElementP] = periodStep;
  steps[kElementT] = periodStep;
  steps[kElementE] = kEccentricityStep;
  const Extended axis = std::fabs(elements[kElementA]);
  // A purely relative step would vanish at a = 0 and leave the quotient dividing by zero.
  steps[kElementA] = axis > 0 ? kRelativeStep * axis : kSmallestAxisStep;
  steps[kElementI] = kAngleStep;
  steps[kElementNode] = kAngleStep;
  steps[kElementOmega] = kAngleStep;
  for (Extended& step : steps) step *= scale;
  return steps;
}

ResidualVector DifferenceQuotient(const std::function<ResidualVector(Extended value)>& at,
                                  const ResidualVector& atX, Extended x, Extended step,
                                  DifferenceStencil stencil) {
  const Extended sign = stencil == DifferenceStencil::kBackward ? -1 : 1;
  // The step actually taken: the displaced value less the given one, exact.
  const Extended h = (x + sign * step) - x;
  // The central quotient leaves atX unused; the one-sided ones reach two steps out. They are exact
  // for a parabola: for r = x^2 at x = 1 with h = 1, (-3 + 16 - 9) / 2 = 2.
  if (stencil == DifferenceStencil::kCentral) return (at(x + h) - at(x - h)) / (2 * h);
  // h carries the direction, so the one quotient serves both mirrors.
  return (-3 * atX + 4 * at(x + h) - at(x + 2 * h)) / (2 * h);
}

ResidualJacobian JacobianOfResiduals(const ObservationSet& set, const ElementVector& elements,
                                     Extended stepScale) {
  ResidualJacobian result;
  result.residuals = WeightedResiduals(set, elements);
  result.jacobian.resize(result.residuals.size(), kElementCount);
  const ElementVector steps = DifferenceSteps(elements, stepScale);
  // Each evaluation displaces a fresh copy, so no column sees the displacement of another.
  auto at = [&](int element, Extended value) {
    ElementVector moved = elements;
    moved[element] = value;
    return WeightedResiduals(set, moved);
  };
  for (int k = 0; k < kElementCount; ++k)
    result.jacobian.col(k) =
        DifferenceQuotient([&](Extended value) { return at(k, value); }, result.residuals,
                           elements[k], steps[k], StencilOfElement(k, elements[k], steps[k]));
  return result;
}

Extended UnitWeightErrorOf(const ResidualVector& residuals) {
  // Five measures give 10 residuals and nu = 3; with 7 residuals or fewer the division or the root
  // would have no meaning.
  const Eigen::Index nu = residuals.size() - kElementCount;
  return std::sqrt(residuals.squaredNorm() / static_cast<Extended>(nu));
}
