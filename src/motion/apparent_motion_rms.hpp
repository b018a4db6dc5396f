#pragma once

#include "geometry/apparent_motion.hpp"
#include "geometry/orbit_elements.hpp"
#include "observations/observation_set.hpp"

// Bounds (inclusive) of the radius of curvature (arcsec) and of the mass
// (solar masses) of an admitted set of motion parameters.
inline constexpr Extended kLargestCurvatureRadius = 3000;
inline constexpr Extended kLargestMass = 3000;

// How well the orbit implied by a set of apparent motion parameters fits the
// observations in use.
//   motion  the eight parameters (not changed)
//   set     observations, weights and exclusions
// Returns the weighted root mean square per coordinate of the residuals,
// sqrt(0.5 S / n) with S the sum of (w drho)^2 + (w s)^2 over the n
// observations in use and s the angle residual in arcsec along the observed
// separation; or kRejectedFit (1e38) for a set outside the admitted region:
// radius of curvature or mass outside [0, 3000] (tested before any orbit is
// computed), then an implied orbit with |e - 1| < 1e-9, e > 10 or P < 1
// year.
// Notes: with no observation in use the result is kRejectedFit as well, and
// so is a measure that comes out non-finite.
Extended ApparentMotionRms(const ApparentMotion& motion, const ObservationSet& set);

// The measure of an element record (the orbit of a set of motion
// parameters): kRejectedFit for |e - 1| < 1e-9, e > 10 or P < 1 year
// (tested in this order), otherwise the weighted root mean square of the
// residuals as above.
Extended ElementRecordRms(const OrbitElements& orbit, const ObservationSet& set);

// The sign of the radial velocity, which positions alone cannot tell.
// Returns motion.radialVelocity or its negative, whichever gives the smaller
// ApparentMotionRms; on a tie (0 included, and two rejected sets) the given
// sign stays.
Extended ChooseRadialVelocitySign(const ApparentMotion& motion, const ObservationSet& set);
