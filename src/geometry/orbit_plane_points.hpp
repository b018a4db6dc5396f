#pragma once

#include <cstdint>

#include "geometry/ephemeris.hpp"
#include "observations/observation_set.hpp"

// The orbit-plane coordinates of the observations of a set for one trial
// orbit (e, T, P), indexed like the observation arrays. They take one Kepler
// solution per observation in use, and both the fit of the coefficients of
// that orbit and its positions are made from them, so that an orbit is
// solved once per observation however often it is looked at.
using OrbitPlanePoints = ObsArray<OrbitPlanePoint>;

// The observations in use (obsExcluded = 0) in ascending order.
//   indices  returned: their indices, room for kMaxStored
// Returns their number.
long ObservationsInUse(const ObservationSet& set, std::int16_t* indices);

// Orbit-plane coordinates of every observation in use.
//   set      observations (obsEpoch, obsExcluded)
//   e, T, P  eccentricity, epoch of periastron (years from the epoch
//            origin), period (years)
//   points   returned: points[j] = OrbitPlaneCoordinates(obsEpoch[j], e, T, P)
//            for every j with obsExcluded[j] = 0, to the bit; the other
//            places are left as they are
// Notes: the Kepler solutions are made together (SolveKeplerSeveral), four
// side by side; nothing is allocated.
void ComputeOrbitPlanePoints(const ObservationSet& set, Extended e, Extended T, Extended P,
                             OrbitPlanePoints& points);

// The same for the observations indices[0 ... count - 1] only (each 1 ...
// obsCount; in use or not), so that the observations of one trial can be
// shared out.
void ComputeOrbitPlanePoints(const ObservationSet& set, Extended e, Extended T, Extended P,
                             const std::int16_t* indices, long count, OrbitPlanePoints& points);

// The same into points[0 ... count - 1], the point of indices[i] at i.
void ComputeOrbitPlanePointsInOrder(const ObservationSet& set, Extended e, Extended T, Extended P,
                                    const std::int16_t* indices, long count,
                                    OrbitPlanePoint* points);
