#include "geometry/orbit_plane_points.hpp"

void ComputeOrbitPlanePoints(const ObservationSet& set, Extended e, Extended T, Extended P,
                             OrbitPlanePoints& points) {
  for (long j = 1; j <= set.obsCount; ++j)
    if (set.obsExcluded[j] == 0) points[j] = OrbitPlaneCoordinates(set.obsEpoch[j], e, T, P);
}
