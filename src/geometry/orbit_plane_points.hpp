#pragma once

#include "geometry/ephemeris.hpp"
#include "observations/observation_set.hpp"

// The orbit-plane coordinates of the observations of a set for one trial
// orbit (e, T, P), indexed like the observation arrays. They take one Kepler
// solution per observation in use, and both the fit of the coefficients of
// that orbit and its positions are made from them, so that an orbit is
// solved once per observation however often it is looked at.
using OrbitPlanePoints = ObsArray<OrbitPlanePoint>;

// Orbit-plane coordinates of every observation in use.
//   set      observations (obsEpoch, obsExcluded)
//   e, T, P  eccentricity, epoch of periastron (years from the epoch
//            origin), period (years)
//   points   returned: points[j] = OrbitPlaneCoordinates(obsEpoch[j], e, T, P)
//            for every j with obsExcluded[j] = 0; the other places are left
//            as they are
void ComputeOrbitPlanePoints(const ObservationSet& set, Extended e, Extended T, Extended P,
                             OrbitPlanePoints& points);
