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
    if (value >= 0 && value - step < 0) return Stencil::kForward;
    if (value < 1 && value + step >= 1) return Stencil::kBackward;
    if (value >= 1 && value - step < 1) return Stencil::kForward;
  }
  if (element == kElementA && value >= 0 && value - step <= 0) return Stencil::kForward;
  return Stencil::kCentral;
}

ResidualVector WeightedResiduals(const ObservationSet& set, const ElementVector& elements) {
  const OrbitModel model = MakeOrbitModel(ReportElementsOf(elements), set.epochOrigin);
  const std::vector<Extended> r = WeightedResidualVector(ComputeResiduals(model, set));
  return Eigen::Map<const ResidualVector>(r.data(), static_cast<Eigen::Index>(r.size()));
}

ElementVector DifferenceSteps(const ElementVector& elements, Extended scale) {
  ElementVector steps{};
  const Extended periodStep = kRelativeStep * std::fabs(elements[kElementP]);
  steps[kElementP] = periodStep;
  steps[kElementT] = periodStep;
  steps[kElementE] = kEccentricityStep;
  const Extended axis = std::fabs(elements[kElementA]);
  steps[kElementA] = axis > 0 ? kRelativeStep * axis : kSmallestAxisStep;
  steps[kElementI] = kAngleStep;
  steps[kElementNode] = kAngleStep;
  steps[kElementOmega] = kAngleStep;
  for (Extended& step : steps) step *= scale;
  return steps;
}

ResidualJacobian JacobianOfResiduals(const ObservationSet& set, const ElementVector& elements,
                                     Extended stepScale) {
  ResidualJacobian result;
  result.residuals = WeightedResiduals(set, elements);
  result.jacobian.resize(result.residuals.size(), kElementCount);
  const ElementVector steps = DifferenceSteps(elements, stepScale);
  auto at = [&](int element, Extended value) {
    ElementVector moved = elements;
    moved[element] = value;
    return WeightedResiduals(set, moved);
  };
  for (int k = 0; k < kElementCount; ++k) {
    const Extended x = elements[k];
    const DifferenceStencil stencil = StencilOfElement(k, x, steps[k]);
    const Extended sign = stencil == DifferenceStencil::kBackward ? -1 : 1;
    // The step actually taken: the displaced value less the given one, exact.
    const Extended h = (x + sign * steps[k]) - x;
    if (stencil == DifferenceStencil::kCentral) {
      result.jacobian.col(k) = (at(k, x + h) - at(k, x - h)) / (2 * h);
    } else {
      // h carries the direction, so the one quotient serves both mirrors.
      result.jacobian.col(k) =
          (-3 * result.residuals + 4 * at(k, x + h) - at(k, x + 2 * h)) / (2 * h);
    }
  }
  return result;
}

Extended UnitWeightErrorOf(const ResidualVector& residuals) {
  const Eigen::Index nu = residuals.size() - kElementCount;
  return std::sqrt(residuals.squaredNorm() / static_cast<Extended>(nu));
}
