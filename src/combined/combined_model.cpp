/*
 * Extends the visual orbit model with velocity amplitudes and a systemic velocity, and turns
 * measured velocities into weighted residuals. CombinedFitModel appends the new parameters and
 * wraps the orbit model's normalise and finalForm, so that Node, omega and the amplitudes change
 * together and the predicted velocities stay the same. VelocityData builds the residuals of one
 * component through PredictVelocity. Both sides rely on one parameter order: K1 and K2 right after
 * the elements, V0 last.
 */
#include "combined/combined_model.hpp"

#include <cmath>
#include <memory>

#include "combined/velocity_curve.hpp"
#include "fit/orbit_fit_model.hpp"
#include "platform/run_error.hpp"

namespace {

OrbitVelocityElements VelocityElementsOf(const FitVector& v) {
  return {v(kElementP), v(kElementT), v(kElementE), v(kElementOmega)};
}

// Node and omega half a turn on, and the semi-amplitudes of opposite sign:
// the same positions and velocities.
void TurnHalf(FitVector& v, bool doubleLined) {
  v(kElementNode) += 180;
  v(kElementOmega) += 180;
  v(kParameterK1) = -v(kParameterK1);
  if (doubleLined) v(kParameterK2) = -v(kParameterK2);
}

// In a double-lined pair the sum decides, so one amplitude may stay negative: K1 = 20 with K2 = -5
// is kept, while K1 = -20 with K2 = 5 is turned into 20 and -5.
bool NeedsHalfTurn(const FitVector& v, bool doubleLined) {
  const Extended k = doubleLined ? v(kParameterK1) + v(kParameterK2) : v(kParameterK1);
  return k < 0;
}

// A half turn changes Node, omega and every amplitude at once. If one of them is fixed the turn
// would move a value that must hold, so the negative amplitude is left as it is.
bool MayTurn(const std::vector<FitParameter>& p, bool doubleLined) {
  for (int k : {static_cast<int>(kElementNode), static_cast<int>(kElementOmega), kParameterK1})
    if (p[static_cast<std::size_t>(k)].fixed) return false;
  return !(doubleLined && p[kParameterK2].fixed);
}

Extended FullCircle(Extended degrees) {
  // fmod keeps the sign of its argument: -30 stays -30 and becomes 330 below.
  Extended d = std::fmod(degrees, 360.0L);
  return d < 0 ? d + 360 : d;
}

}  // namespace

FitModel CombinedFitModel(const CombinedStart& start) {
  FitModel model = OrbitFitModel(start.elements);
  // The order of these calls sets the indices: K2 must follow K1, and V0 must come last, where
  // VelocityZeroIndex and PredictVelocity look for it in both kinds of model.
  model.parameters.push_back({"K1", "km/s", start.K1, false});
  if (start.doubleLined) model.parameters.push_back({"K2", "km/s", start.K2, false});
  model.parameters.push_back({"V0", "km/s", start.V0, false});
  const bool doubleLined = start.doubleLined;
  // Copied before the member is replaced, so that the new function calls the orbit's own rule and
  // not itself.
  const auto orbitNormalise = model.normalise;
  model.normalise = [orbitNormalise, doubleLined](FitVector& v,
                                                  const std::vector<FitParameter>& p) {
    // A step the orbit model refuses is refused here too, before any turn.
    if (!orbitNormalise(v, p)) return false;
    if (NeedsHalfTurn(v, doubleLined) && MayTurn(p, doubleLined)) TurnHalf(v, doubleLined);
    return true;
  };
  const auto orbitFinal = model.finalForm;
  model.finalForm = [orbitFinal, doubleLined](FitVector& v, const FitVector& start,
                                              const std::vector<FitParameter>& p) {
    // Taken before the orbit's final form rewrites omega, since the change tells how many half
    // turns were made.
    const Extended omegaBefore = v(kElementOmega);
    orbitFinal(v, start, p);
    // The orbit's form turns Node and omega by half turns towards the
    // start's Node, which keeps the positions but not the velocities: the
    // semi-amplitudes turn with them.
    const long halfTurns = std::lround((omegaBefore - v(kElementOmega)) / 180);
    if (halfTurns % 2 != 0) {
      v(kParameterK1) = -v(kParameterK1);
      if (doubleLined) v(kParameterK2) = -v(kParameterK2);
    }
    if (NeedsHalfTurn(v, doubleLined) && MayTurn(p, doubleLined)) {
      TurnHalf(v, doubleLined);
      // The turn adds 180 and can pass 360, so both angles are brought back to 0 up to 360.
      v(kElementNode) = FullCircle(v(kElementNode));
      v(kElementOmega) = FullCircle(v(kElementOmega));
    }
  };
  return model;
}

int VelocityZeroIndex(const FitModel& model) {
  return static_cast<int>(model.parameters.size()) - 1;
}

PredictedVelocity PredictVelocity(const FitVector& values, bool doubleLined, Extended epoch) {
  const Extended g = VelocityPhaseFactor(VelocityElementsOf(values), epoch);
  // V0 is read from the end because its index depends on whether K2 is present.
  const Extended v0 = values(values.size() - 1);
  PredictedVelocity v;
  const Extended K2 = doubleLined ? values(kParameterK2) : 0;
  v.primary = ComponentVelocity(VelocityComponent::kPrimary, g, values(kParameterK1), K2, v0);
  v.secondary = ComponentVelocity(VelocityComponent::kSecondary, g, values(kParameterK1), K2, v0);
  return v;
}

// The half turn reverses the phase factor g, so the new A moves as V0 - K2 g, which is the old B.
// The values must include K2; in a single-lined vector that index holds V0.
FitVector SwappedLabels(const FitVector& values) {
  FitVector swapped = values;
  swapped(kParameterK1) = values(kParameterK2);
  swapped(kParameterK2) = values(kParameterK1);
  swapped(kElementNode) = FullCircle(values(kElementNode) + 180);
  swapped(kElementOmega) = FullCircle(values(kElementOmega) + 180);
  return swapped;
}

Extended WeighedVelocitySigma(const VelocityFile& velocities, const VelocityMeasure& m,
                              Extended floor) {
  // A sigma of 3 with a floor of 4 gives 5. A missing sigma counts as 0, so a positive floor alone
  // is enough to weigh the velocity.
  const Extended sigma = std::hypot(m.sigma.value_or(0), floor);
  if (!(sigma > 0))
    StopOnDataLine(velocities.path, m.line,
                   m.sigma ? "the velocity's sigma is 0, so it cannot be weighed (--rv-floor "
                             "adds a floor)"
                           : "the velocity has no sigma, so it cannot be weighed (--rv-floor "
                             "gives one)");
  return sigma;
}

FitDataType VelocityData(const VelocityFile& velocities, VelocityComponent component,
                         Extended floor, bool doubleLined) {
  struct Point {
    Extended epoch;
    Extended velocity;
    Extended inverseSigma;
  };
  // The residual function outlives this call, so it shares ownership of the points. They are
  // copied out of the file, and the fit does not need the file afterwards.
  auto points = std::make_shared<std::vector<Point>>();
  for (const VelocityMeasure& m : velocities.measures) {
    if (m.component != component) continue;
    points->push_back({m.epoch, m.velocity, 1 / WeighedVelocitySigma(velocities, m, floor)});
  }
  // An empty list for B is accepted, so the caller may ask for this data type in a single-lined
  // fit as long as the file has no velocities of B.
  if (component == VelocityComponent::kSecondary && !doubleLined && !points->empty())
    StopRun(RunErrorCode::kDataError,
            velocities.path + " holds velocities of B, which a single-lined model cannot fit");
  FitDataType data;
  data.name = component == VelocityComponent::kPrimary ? "rv_primary" : "rv_secondary";
  data.size = static_cast<Eigen::Index>(points->size());
  data.measures = static_cast<long>(points->size());
  data.absoluteSigma = true;
  const bool primary = component == VelocityComponent::kPrimary;
  data.residuals = [points, primary, doubleLined](const FitVector& values,
                                                  Eigen::Ref<FitVector> out) {
    for (std::size_t k = 0; k < points->size(); ++k) {
      const Point& p = (*points)[k];
      const PredictedVelocity v = PredictVelocity(values, doubleLined, p.epoch);
      // A velocity of 12 against a predicted 10 with a sigma of 0.5 gives a residual of 4.
      out(static_cast<Eigen::Index>(k)) =
          (p.velocity - (primary ? v.primary : v.secondary)) * p.inverseSigma;
    }
  };
  return data;
}
