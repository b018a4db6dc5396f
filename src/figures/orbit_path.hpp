#pragma once

#include <vector>

#include "pair/orbit_model.hpp"
#include "figures/sky_point.hpp"
#include "platform/extended.hpp"

// The apparent orbit, the projection of the true ellipse on the sky, as a
// closed polygon fine enough to draw as a smooth curve.

// How fine the polygon is.
struct OrbitPathLimits {
  // Longest side, as a fraction of the orbit's size (the larger side of
  // its box, ApparentOrbitBox).
  Extended longestSide = 0.01L;
  // Largest turn from one side to the next, degrees, where the orbit bends
  // smoothly (at the two ends of an orbit seen edge-on it turns back).
  Extended largestTurn = 2;
};

// True when the model is an ellipse that can be drawn: 0 <= e < 1, a != 0,
// every element finite.
bool IsDrawableOrbit(const OrbitModel& model);

// The position on the sky at an eccentric anomaly.
//   E  radians; 0 is periastron, pi apastron
// Returns the point, arcsec (|a| times the model's direction cosines).
SkyPoint ApparentOrbitPoint(const OrbitModel& model, Extended E);

// The rate of the position with the eccentric anomaly, arcsec per radian:
// the direction of motion at E when P > 0 (time and anomaly grow together).
SkyPoint ApparentOrbitTangent(const OrbitModel& model, Extended E);

// The rate of that tangent with the eccentric anomaly, arcsec per radian
// squared; with the tangent it gives the apparent orbit's curvature.
SkyPoint ApparentOrbitBend(const OrbitModel& model, Extended E);

// The smallest box that holds the apparent orbit (computed from the
// ellipse, not from samples). Empty when the orbit is not drawable.
SkyBox ApparentOrbitBox(const OrbitModel& model);

// The apparent orbit as a closed polygon.
//   model   a drawable orbit (IsDrawableOrbit)
//   limits  how fine
// Returns the vertices in the order of motion (for P > 0), starting at
// periastron; the closing side runs from the last back to the first, which
// is not repeated. The eccentric anomaly advances by steps that keep both
// limits: short steps where the apparent orbit bends sharply (near
// periastron and apastron of an eccentric orbit, the ends of one seen
// nearly edge-on), long ones where it is straight. Every vertex lies on the
// ellipse itself, and a side departs from it by less than a hundredth of
// its length.
// Notes: an orbit that is not drawable gives no vertices; a degenerate one
// (seen exactly edge-on: a segment, traversed there and back) is sampled by
// the longest side alone.
std::vector<SkyPoint> SampleApparentOrbit(const OrbitModel& model,
                                          const OrbitPathLimits& limits = {});
