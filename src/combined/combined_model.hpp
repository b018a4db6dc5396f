#pragma once

#include <array>
#include <vector>

#include "pair/velocity_file.hpp"
#include "errors/element_errors.hpp"
#include "fit/fit_model.hpp"
#include "platform/extended.hpp"

// The model of a combined visual and spectroscopic orbit for the local fit:
// the seven elements of the orbit model (parameters 0 ... 6), then K1, K2
// (km/s; no K2 for a single-lined pair) and V0 (km/s), with the velocities
// of each component as a data type of their own ("rv_primary",
// "rv_secondary") beside the positions.
//
// (Omega, omega) and (Omega + 180, omega + 180) predict the same positions
// and opposite velocities: with K1, K2 of opposite sign they are one
// solution. The model keeps K1 >= 0 (K1 + K2 >= 0 for a double-lined pair)
// by turning Node and omega by 180 degrees and K1, K2 with them, after each
// step and at the end.

inline constexpr int kParameterK1 = kElementCount;
inline constexpr int kParameterK2 = kElementCount + 1;

struct CombinedStart {
  ElementVector elements{};  // ElementIndex order
  Extended K1 = 0;           // km/s
  Extended K2 = 0;           // km/s; not used for a single-lined pair
  Extended V0 = 0;           // km/s
  bool doubleLined = true;   // K2 is a parameter
};

// The model's parameters from the start, the positions still to be added.
// Parameter names: P, T, e, a, i, Node, omega, K1, K2 (double-lined only),
// V0.
FitModel CombinedFitModel(const CombinedStart& start);

// The index of V0 in the model (8 or 9).
int VelocityZeroIndex(const FitModel& model);

// The velocities of one component as a data type: (V - V_model) / sigma
// for each velocity of the component, sigma the line's sigma and `floor`
// added in quadrature.
//   velocities  rv.txt's, of both components; only `component`'s are taken
//   floor       km/s, >= 0
//   doubleLined whether the model has K2 (a secondary's velocities need it)
// Named "rv_primary" or "rv_secondary"; one residual per velocity.
// Notes: a velocity whose sigma (with the floor) is 0 or missing stops the
// run with the data error naming rv.txt's line.
FitDataType VelocityData(const VelocityFile& velocities, VelocityComponent component,
                         Extended floor, bool doubleLined);

// The sigma a velocity is weighed by: the line's sigma with `floor` added in
// quadrature (km/s). Stops with the data error naming rv.txt's line when it
// is 0 or missing.
Extended WeighedVelocitySigma(const VelocityFile& velocities, const VelocityMeasure& measure,
                              Extended floor);

// A component's velocity (km/s) from the phase factor g of
// VelocityPhaseFactor: V0 + K1 g for A, V0 - K2 g for B.
inline Extended ComponentVelocity(VelocityComponent component, Extended g, Extended K1,
                                  Extended K2, Extended V0) {
  return component == VelocityComponent::kPrimary ? V0 + K1 * g : V0 - K2 * g;
}

// The velocities of both components predicted by a model's values.
struct PredictedVelocity {
  Extended primary = 0;    // km/s
  Extended secondary = 0;  // km/s; V0 for a single-lined model
};
PredictedVelocity PredictVelocity(const FitVector& values, bool doubleLined, Extended epoch);

// The same solution with the components' labels exchanged: K1 <-> K2 and
// Node, omega + 180 degrees (values of a double-lined model).
FitVector SwappedLabels(const FitVector& values);
