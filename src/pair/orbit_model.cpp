/*
 * Converts between the elements as a report prints them and the record that positions are computed
 * from, and evaluates positions from that record. Times in the record count from the model's epoch
 * origin, so calendar epochs are shifted before use.
 */
#include "pair/orbit_model.hpp"

#include "geometry/thiele_innes.hpp"
#include "numeric/constants.hpp"

namespace {

Extended Radians(Extended degrees) { return degrees * kPi / 180; }
Extended Degrees(Extended radians) { return radians * 180 / kPi; }

}  // namespace

OrbitModel MakeOrbitModel(const ReportElements& elements, Extended epochOrigin) {
  OrbitModel model;
  model.epochOrigin = epochOrigin;
  OrbitElements& r = model.record;
  r.a = elements.a;
  r.e = elements.e;
  r.T = elements.T - epochOrigin;
  r.P = elements.P;
  r.omega = Radians(elements.omega);
  r.node = Radians(elements.node);
  // The report prints 180 degrees less the system's inclination.
  r.incl = Radians(180 - elements.i);
  // Computed last because it needs the angles in radians; whoever changes an angle of the record
  // must compute it again.
  r.coefficients = ThieleInnesFromCampbell(1, r.omega, r.node, r.incl);
  return model;
}

ReportElements ElementsOfModel(const OrbitModel& model) {
  const OrbitElements& r = model.record;
  ReportElements elements;
  elements.a = r.a;
  elements.e = r.e;
  elements.T = r.T + model.epochOrigin;
  elements.P = r.P;
  elements.omega = Degrees(r.omega);
  elements.node = Degrees(r.node);
  elements.i = 180 - Degrees(r.incl);
  // A printed inclination of -10 is stored as 190 degrees, comes back as -10 and is returned as
  // 350.
  if (elements.i < 0) elements.i = elements.i + 360;
  return elements;
}

SkyPosition PositionAtEpoch(const OrbitModel& model, Extended epoch) {
  return PositionFromElements(model.record, epoch - model.epochOrigin);
}

SkyPosition PositionAtRelativeEpoch(const OrbitModel& model, Extended t) {
  return PositionFromElements(model.record, t);
}
