/*
 * Fits one orbit to a pair's positions and velocities together and derives from it the masses, two
 * checks on the labels A and B, and a point for each velocity used. When the caller gives no
 * absolute position sigmas, a fit of the positions alone runs first, because its error of unit
 * weight turns relative weights into the arcsec sigmas that the joint fit needs beside velocities
 * in km/s. Everything after the joint fit reads the same vector of fitted values, in model order,
 * through the kElement indices.
 */
#include "combined/combined_solution.hpp"

#include <algorithm>
#include <cmath>

#include "fit/orbit_fit_model.hpp"
#include "platform/run_error.hpp"

namespace {

// The sigma of each measure from its relative weight and the error of unit
// weight s of the positions alone: s / (k w), as the positions' data type
// takes the weights.
std::vector<Extended> ScaledRelativeSigma(const ObservationSet& set, const CombinedStart& start,
                                          Extended* unitWeightError) {
  FitModel visual = OrbitFitModel(start.elements);
  visual.data.push_back(PositionData(set));
  const FitResult fit = FitLocal(visual);
  *unitWeightError = std::sqrt(fit.unitWeightVariance);
  Extended weightSum = 0;
  long inUse = 0;
  for (long i = 1; i <= set.obsCount; ++i)
    if (set.obsExcluded[i] == 0) {
      weightSum += set.obsWeight[i];
      ++inUse;
    }
  std::vector<Extended> sigma(static_cast<std::size_t>(set.obsCount), 1);
  // The factor weightSum / inUse is the mean weight k, so a measure of mean weight gets exactly s.
  // With s = 0.1 and weights 1 and 3, k is 2 and the sigmas are 0.2 and 0.033 x 2 = 0.067.
  // Excluded measures keep the 1 from above, so that element i - 1 still belongs to measure i.
  for (long i = 1; i <= set.obsCount; ++i)
    if (set.obsExcluded[i] == 0)
      sigma[static_cast<std::size_t>(i - 1)] =
          *unitWeightError * weightSum / (set.obsWeight[i] * static_cast<Extended>(inUse));
  return sigma;
}

// Taking off the floor, not the truncated part, keeps epochs before T in [0, 1): epoch 1990 with T
// = 2000 and P = 40 gives -0.25, hence 0.75.
Extended Phase(Extended epoch, Extended T, Extended P) {
  const Extended phase = (epoch - T) / P;
  return phase - std::floor(phase);
}

}  // namespace

FitVector FittedValues(const FitResult& fit) {
  FitVector v(static_cast<Eigen::Index>(fit.parameters.size()));
  for (std::size_t k = 0; k < fit.parameters.size(); ++k)
    v(static_cast<Eigen::Index>(k)) = fit.parameters[k].value;
  return v;
}

CombinedSolution SolveCombined(const CombinedInputs& in) {
  CombinedSolution solution;
  solution.doubleLined = in.start.doubleLined;
  solution.startSource = in.startSource;
  solution.positionWeighting = in.positionWeighting;
  solution.timeScales = TimeScalesText(*in.velocities);
  solution.rvFloor = in.rvFloor;

  // Checked before either fit, so that a file with velocities of B alone, or with none, stops
  // here.
  const bool anyPrimary = std::any_of(
      in.velocities->measures.begin(), in.velocities->measures.end(),
      [](const VelocityMeasure& m) { return m.component == VelocityComponent::kPrimary; });
  if (!anyPrimary)
    StopRun(RunErrorCode::kDataError, in.velocities->path + " holds no velocity of A");

  std::vector<Extended> sigma = in.positionSigma;
  if (sigma.empty()) {
    Extended s = 0;
    sigma = ScaledRelativeSigma(*in.positions, in.start, &s);
    solution.visualUnitWeightError = s;
  }

  FitModel model = CombinedFitModel(in.start);
  ApplyFixedValues(model, in.fixed);
  model.data.push_back(PositionData(*in.positions, sigma));
  model.data.push_back(
      VelocityData(*in.velocities, VelocityComponent::kPrimary, in.rvFloor, in.start.doubleLined));
  if (in.start.doubleLined)
    model.data.push_back(VelocityData(*in.velocities, VelocityComponent::kSecondary, in.rvFloor,
                                      in.start.doubleLined));
  FitOptions options;
  options.absoluteSigma = in.absoluteSigma;
  solution.fit = FitLocal(model, options);

  const FitVector v = FittedValues(solution.fit);
  // The difference is folded into 0 to 180 degrees, so that nodes on both sides of north compare
  // correctly: 350 against 10 gives 340, then 20, not turned; 215 against 30 gives 185, then 175,
  // turned.
  Extended turn = std::fmod(std::fabs(v(kElementNode) - in.start.elements[kElementNode]), 360.0L);
  if (turn > 180) turn = 360 - turn;
  solution.nodeTurned = turn > 90;
  solution.masses = MassesOfFit(solution.fit, in.start.doubleLined, in.parallax);
  // Without masses the flag keeps its default, false.
  if (solution.masses)
    solution.primaryLighter =
        solution.masses->massPrimary.value < solution.masses->massSecondary.value;

  for (const VelocityMeasure& m : in.velocities->measures) {
    // A single-lined model was given no velocities of B, so they get no point either.
    if (m.component == VelocityComponent::kSecondary && !in.start.doubleLined) continue;
    const PredictedVelocity p = PredictVelocity(v, in.start.doubleLined, m.epoch);
    VelocityPoint point;
    point.line = m.line;
    point.component = m.component;
    point.epoch = m.epoch;
    point.phase = Phase(m.epoch, v(kElementT), v(kElementP));
    point.observed = m.velocity;
    point.computed = m.component == VelocityComponent::kPrimary ? p.primary : p.secondary;
    // A velocity without a sigma of its own is left with the floor alone; 0.3 with a floor of 0.4
    // gives 0.5.
    point.sigma = std::hypot(m.sigma.value_or(0), in.rvFloor);
    solution.velocities.push_back(point);
  }
  return solution;
}
