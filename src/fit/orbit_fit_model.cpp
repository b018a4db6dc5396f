/*
 * Builds what the local fit needs for an orbit: the parameters, their difference steps and
 * stencils, the rules for admissible and final values, and the weighted residuals of the position
 * measures. The elements come first in the vector of values, in the order of their indices;
 * parameters appended after them get a generic step and a central quotient. The measures are
 * copied into the residual function, which therefore does not depend on the caller's set.
 */
#include "fit/orbit_fit_model.hpp"

#include <cmath>
#include <memory>

#include "motion/report_residuals.hpp"
#include "pair/orbit_model.hpp"
#include "platform/run_error.hpp"

namespace {

constexpr Extended kAppendedRelativeStep = 1e-7L;

// x less whole multiples of `period`, into (-period / 2, period / 2] around 0.
Extended Centred(Extended x, Extended period) { return x - period * std::ceil(x / period - 0.5L); }

bool IsFixed(const std::vector<FitParameter>& parameters, int k) {
  return parameters[static_cast<std::size_t>(k)].fixed;
}

bool NormaliseOrbit(FitVector& v, const std::vector<FitParameter>& parameters) {
  // A negative e describes the same ellipse with periastron at the other end: e = -0.1, omega =
  // 30, T = 2000, P = 10 becomes 0.1, 210, 2005. If omega or T is fixed this cannot be done, and
  // the step is refused.
  if (v(kElementE) < 0) {
    if (IsFixed(parameters, kElementOmega) || IsFixed(parameters, kElementT)) return false;
    v(kElementE) = -v(kElementE);
    v(kElementOmega) += 180;
    v(kElementT) += v(kElementP) / 2;
  }
  if (v(kElementA) < 0 && !IsFixed(parameters, kElementA)) v(kElementA) = -v(kElementA);
  // Only closed orbits with a positive period are admitted; a NaN fails the comparisons too.
  return v(kElementE) < 1 && v(kElementP) > 0;
}

// Picks one of the equivalent forms of the fitted orbit, close to the start where there is a
// choice. Fixed parameters stay as they are.
void FinalOrbitForm(FitVector& v, const FitVector& start,
                    const std::vector<FitParameter>& parameters) {
  const auto free = [&](int k) { return !IsFixed(parameters, k); };
  const Extended period = std::fabs(v(kElementP));
  // Moves T by whole periods: with a start of 2000 and P = 10, 2023 becomes 2003.
  if (free(kElementT) && period > 0)
    v(kElementT) = start(kElementT) + Centred(v(kElementT) - start(kElementT), period);
  if (free(kElementI)) {
    // cos i alone enters the positions: i, -i and i + 360 are one orbit.
    Extended i = std::fmod(std::fabs(v(kElementI)), 360.0L);
    // 200 becomes 160, which has the same cosine.
    v(kElementI) = i > 180 ? 360 - i : i;
  }
  // Node and omega may change by 180 only together, so both must be free. A start of 30 and a
  // fitted Node of 200 give one half turn, hence Node 20.
  if (free(kElementNode) && free(kElementOmega)) {
    const Extended halfTurns = std::ceil((v(kElementNode) - start(kElementNode)) / 180 - 0.5L);
    v(kElementNode) -= 180 * halfTurns;
    v(kElementOmega) -= 180 * halfTurns;
  }
  for (int k : {kElementNode, kElementOmega})
    if (free(k)) {
      // fmod keeps the sign, so -30 stays -30 and needs the added turn to become 330.
      v(k) = std::fmod(v(k), 360.0L);
      if (v(k) < 0) v(k) += 360;
    }
}

}  // namespace

ElementVector ElementsOfValues(const FitVector& values) {
  ElementVector elements{};
  for (int k = 0; k < kElementCount; ++k) elements[k] = values(k);
  return elements;
}

ElementVector FittedElements(const FitResult& fit) {
  ElementVector elements{};
  for (int k = 0; k < kElementCount; ++k)
    elements[k] = fit.parameters[static_cast<std::size_t>(k)].value;
  return elements;
}

FitModel OrbitFitModel(const ElementVector& start) {
  FitModel model;
  for (int k = 0; k < kElementCount; ++k)
    model.parameters.push_back({kElementNames[k], kElementUnits[k], start[k], false});
  model.steps = [](const FitVector& values) {
    FitVector steps(values.size());
    const ElementVector elements = DifferenceSteps(ElementsOfValues(values));
    // An appended value of 20 gets the step 2e-6; below 1 in size the step stays at 1e-7, so it
    // cannot vanish at 0.
    for (Eigen::Index k = 0; k < values.size(); ++k)
      steps(k) = k < kElementCount
                     ? elements[static_cast<std::size_t>(k)]
                     : kAppendedRelativeStep * std::max<Extended>(std::fabs(values(k)), 1);
    return steps;
  };
  model.stencil = [](int k, Extended value, Extended step) {
    return k < kElementCount ? StencilOfElement(k, value, step) : DifferenceStencil::kCentral;
  };
  model.normalise = NormaliseOrbit;
  model.finalForm = FinalOrbitForm;
  return model;
}

FitDataType PositionData(const ObservationSet& set, const std::vector<Extended>& sigma) {
  // One sigma per measure is expected, excluded ones included; an empty list selects the relative
  // weights.
  if (!sigma.empty() && static_cast<long>(sigma.size()) != set.obsCount)
    StopRun(RunErrorCode::kRangeCheckError, "the positions have " + std::to_string(set.obsCount) +
                                                " measures but " + std::to_string(sigma.size()) +
                                                " sigma");
  auto shared = std::make_shared<const ObservationSet>(set);
  // The reciprocal of each measure's sigma; 0 for one not in use.
  auto inverse = std::make_shared<std::vector<Extended>>(static_cast<std::size_t>(set.obsCount), 0);
  Extended weightSum = 0;
  long inUse = 0;
  for (long i = 1; i <= set.obsCount; ++i)
    if (set.obsExcluded[i] == 0) {
      ++inUse;
      weightSum += set.obsWeight[i];
    }
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] != 0) continue;
    Extended& w = (*inverse)[static_cast<std::size_t>(i - 1)];
    if (sigma.empty()) {
      // Scales the weights to a mean of 1 over the measures in use: 1, 1 and 4 become 0.5, 0.5 and
      // 2. The factor multiplies the residual, so chi^2 contains its square.
      w = weightSum > 0 ? set.obsWeight[i] * static_cast<Extended>(inUse) / weightSum : 0;
    } else {
      const Extended s = sigma[static_cast<std::size_t>(i - 1)];
      // Written as a negation so that a NaN is refused as well.
      if (!(s > 0) || !std::isfinite(s))
        StopRun(RunErrorCode::kRangeCheckError,
                "the sigma of measure " + std::to_string(i) + " is not above 0");
      w = 1 / s;
    }
  }
  FitDataType data;
  data.name = "positions";
  // Two rows per measure in use; the residual function below must write exactly this many.
  data.size = 2 * inUse;
  data.measures = inUse;
  data.absoluteSigma = !sigma.empty();
  data.unit = "arcsec";
  data.residuals = [shared, inverse](const FitVector& values, Eigen::Ref<FitVector> out) {
    const OrbitModel model =
        MakeOrbitModel(ReportElementsOf(ElementsOfValues(values)), shared->epochOrigin);
    Eigen::Index row = 0;
    for (long i = 1; i <= shared->obsCount; ++i) {
      // Skips the same measures as the count above, so rows stay contiguous.
      if (shared->obsExcluded[i] != 0) continue;
      const ObservationResidual r = ResidualOf(model.record, *shared, i);
      const Extended w = (*inverse)[static_cast<std::size_t>(i - 1)];
      out(row++) = w * r.dRho;
      out(row++) = w * r.arc;
    }
  };
  return data;
}
