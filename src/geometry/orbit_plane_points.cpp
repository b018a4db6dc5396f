/*
 * Turns observation epochs into points in the plane of a trial orbit by solving Kepler's equation
 * for a whole batch at once. The variants differ in which observations they take and where a point
 * is stored, and they all end in one template, which asks a callback for the destination of the
 * i-th point. The scratch arrays are on the stack and nothing is kept between calls.
 */
#include "geometry/orbit_plane_points.hpp"

#include <cmath>

#include "geometry/kepler.hpp"
#include "numeric/constants.hpp"
#include "numeric/sine_cosine.hpp"

namespace {

// The steps of OrbitPlaneCoordinates for the observations indices[0 ...
// count - 1], with their Kepler solutions made together; the point of
// indices[i] goes to pointAt(i).
template <class PointAt>
void SolveOrbitPlanePoints(const ObservationSet& set, Extended e, Extended T, Extended P,
                           const std::int16_t* indices, long count, PointAt&& pointAt) {
  // These arrays have a fixed size, so count must not exceed kMaxStored.
  Extended meanAnomalies[kMaxStored];
  Extended anomalies[kMaxStored];
  // With T = 10 and P = 4, an epoch of 11 gives pi/2. Whole turns are not removed here.
  for (long i = 0; i < count; ++i)
    meanAnomalies[i] = (set.obsEpoch[indices[i]] - T) * 2 * kPi / P;
  // The absolute value lets one formula serve both kinds of orbit: e = 0.6 gives 0.8 and e = 1.25
  // gives 0.75.
  const Extended axisRatio = std::sqrt(std::fabs(1 - e * e));
  if (e < 1) {
    Extended sines[kMaxStored];
    Extended cosines[kMaxStored];
    SolveKeplerSeveral(meanAnomalies, anomalies, sines, cosines, count, e);
    for (long i = 0; i < count; ++i) {
      OrbitPlanePoint& p = pointAt(i);
      p.X = cosines[i] - e;
      p.Y = axisRatio * sines[i];
    }
    return;
  }
  SolveKeplerSeveral(meanAnomalies, anomalies, count, e);
  for (long i = 0; i < count; ++i) {
    OrbitPlanePoint& p = pointAt(i);
    // The sign is turned round against the ellipse: at periastron the anomaly is 0 and X = e - 1.
    p.X = e - HyperbolicCosine(anomalies[i]);
    p.Y = axisRatio * HyperbolicSine(anomalies[i]);
  }
}

}  // namespace

long ObservationsInUse(const ObservationSet& set, std::int16_t* indices) {
  long n = 0;
  // Observations count from 1, while the returned list is filled from 0.
  for (long j = 1; j <= set.obsCount; ++j)
    if (set.obsExcluded[j] == 0) indices[n++] = static_cast<std::int16_t>(j);
  return n;
}

void ComputeOrbitPlanePoints(const ObservationSet& set, Extended e, Extended T, Extended P,
                             OrbitPlanePoints& points) {
  std::int16_t indices[kMaxStored];
  const long n = ObservationsInUse(set, indices);
  ComputeOrbitPlanePoints(set, e, T, P, indices, n, points);
}

void ComputeOrbitPlanePoints(const ObservationSet& set, Extended e, Extended T, Extended P,
                             const std::int16_t* indices, long count, OrbitPlanePoints& points) {
  SolveOrbitPlanePoints(set, e, T, P, indices, count,
                        [&](long i) -> OrbitPlanePoint& { return points[indices[i]]; });
}

void ComputeOrbitPlanePointsInOrder(const ObservationSet& set, Extended e, Extended T, Extended P,
                                    const std::int16_t* indices, long count,
                                    OrbitPlanePoint* points) {
  SolveOrbitPlanePoints(set, e, T, P, indices, count,
                        [&](long i) -> OrbitPlanePoint& { return points[i]; });
}
