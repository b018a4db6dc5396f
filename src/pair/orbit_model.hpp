#pragma once

#include "pair/report_reader.hpp"
#include "geometry/ephemeris.hpp"
#include "geometry/orbit_elements.hpp"
#include "platform/extended.hpp"

// The orbit of a report as the report itself evaluates it: an element record
// of the seven Campbell elements, whose positions are those of the report's
// Rho(c) and Theta(c) columns.
struct OrbitModel {
  // a (arcsec), e, T and P (years from epochOrigin), omega, node and incl in
  // radians (incl in the system's form, the supplement of the usual one) and
  // the direction cosines for a = 1.
  OrbitElements record;
  Extended epochOrigin = 0;  // years, calendar epoch that relative epochs count from
};

// The model of the elements as a report prints them.
//   elements     a (arcsec), e, T (calendar year), P (years), omega, node and
//                i (degrees, usual form), any values; the seven parameters
//                are taken as they stand, so a caller may vary each one
//   epochOrigin  years; the mean epoch of the measures (the report's t0)
// Returns the record with T relative to epochOrigin and the angles in
// radians.
// Notes: nothing is checked; P = 0 gives non-finite positions, e >= 1 the
// hyperbolic formulas of the position routine.
OrbitModel MakeOrbitModel(const ReportElements& elements, Extended epochOrigin);

// The elements of a model as a report prints them (the inverse of
// MakeOrbitModel up to rounding; the inclination in [0, 360)).
ReportElements ElementsOfModel(const OrbitModel& model);

// Position of the companion at a calendar epoch.
//   epoch  years (e.g. 2027.5)
// Returns rho (arcsec, >= 0) and theta (degrees, [0, 360]).
SkyPosition PositionAtEpoch(const OrbitModel& model, Extended epoch);

// Position at an epoch relative to the model's epochOrigin (years): the
// form of the observation set's epochs, evaluated exactly as the report
// evaluates them.
SkyPosition PositionAtRelativeEpoch(const OrbitModel& model, Extended t);
