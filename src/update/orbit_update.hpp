#pragma once

#include <optional>
#include <string>
#include <vector>

#include "errors/element_errors.hpp"
#include "fit/fit_start.hpp"
#include "fit/fixed_parameters.hpp"
#include "fit/local_fit.hpp"
#include "observations/observation_set.hpp"
#include "pair/residuals.hpp"
#include "platform/extended.hpp"

// The update of a published orbit with the measures of a pair: the O-C of
// every measure against the published orbit, the local fit from it, and
// the old and new elements side by side.

// The change of one element.
struct ElementChange {
  std::string name;  // as the fit names it
  std::string unit;
  Extended before = 0;  // the published value
  Extended after = 0;   // the fitted value
  // after - before; for Node and omega reduced into (-180, 180].
  Extended change = 0;
  Extended sigma = 0;  // the new sigma; 0 when fixed, +infinity when not determined
  // change / sigma; nothing when fixed or not determined (sigma 0 or
  // infinite).
  std::optional<Extended> changeInSigma;
  bool fixed = false;
};

// A change beyond this many of the new sigma is flagged.
inline constexpr Extended kLargeChangeInSigma = 3;
// An eccentricity closer than this to 0 or 1 (or closer than its sigma)
// is flagged as at its bound.
inline constexpr Extended kEccentricityBoundMargin = 1e-3L;
// Node or omega changed by 180 degrees within this many degrees is
// flagged as turned round.
inline constexpr Extended kHalfTurnTolerance = 30;

// The O-C of the measures against one orbit.
struct OrbitResiduals {
  ResidualSet residuals;  // of every measure, as the report computes them
  // sqrt(sum over the measures in use of (dRho^2 + arc^2) / n), arcsec:
  // the root mean square of the distance between the measured and the
  // computed position (unweighted).
  Extended rms = 0;
};

struct OrbitUpdate {
  FitStart published;                  // the orbit updated (the start of the fit)
  OrbitResiduals before;               // O-C against the published orbit
  FitResult fit;                       // the local fit from it
  OrbitResiduals after;                // O-C against the fitted orbit
  std::vector<ElementChange> changes;  // one per parameter of the fit, in its order
  // Sentences for the reader: an element at a bound, i crossing 90
  // degrees, Node or omega turned by half a turn, a change beyond
  // kLargeChangeInSigma sigma; also a fit that did not converge.
  std::vector<std::string> flags;
  // How the positions are weighed, for outputs (PositionSigmas::source);
  // empty when the caller did not say.
  std::string weighting;
};

// The O-C of the measures against the elements.
//   set       measures with exclusions, epochs relative to set.epochOrigin
//   elements  ElementIndex order, the measures' time
OrbitResiduals ResidualsOfOrbit(const ObservationSet& set, const ElementVector& elements);

// The flags of an update (OrbitUpdate::flags) from its changes and fit.
//   changes  one per parameter, the seven elements first
//   stop     how the fit stopped
std::vector<std::string> UpdateFlags(const std::vector<ElementChange>& changes, FitStop stop);

// Updates the published orbit with the measures.
//   set        the measures (more than 3 in use)
//   sigma      their sigma in arcsec (element i - 1 for measure i), or
//              empty for the set's relative weights (PositionData)
//   published  the orbit to update, the fit's start
//   fixed      parameters held at given values (--fix)
//   options    FitLocal's
// Returns the update. The flags are computed from the changes and the fit.
OrbitUpdate UpdateOrbit(const ObservationSet& set, const std::vector<Extended>& sigma,
                        const FitStart& published, const std::vector<FixedValue>& fixed,
                        const FitOptions& options = {});
