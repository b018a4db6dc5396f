/*
 * Gathers what a drawing of an apparent orbit needs: the sampled path, periastron, measures with
 * their computed places, a direction arrow and the bounds around them. Both overloads for a run
 * and an ephemeris orbit feed the general MakeOrbitFigure, which refuses an open orbit before
 * building its model. The bounds grow with everything added, also by AddPreviousOrbit, so
 * LineThroughPrimary should be given them once they are final. Positions are offsets from the
 * primary at (0, 0).
 */
#include "figures/orbit_figure.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "figures/orbit_path.hpp"
#include "pair/residuals.hpp"
#include "numeric/constants.hpp"
#include "numeric/sine_cosine.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"

namespace {

std::string Shown(Extended value) {
  const std::string field = FormatFixed(value, 0, 6);
  return field.substr(field.find_first_not_of(' '));
}

// Why the elements give no closed ellipse to draw; empty when they do.
std::string UndrawableBecause(const ReportElements& elements) {
  // Written as negations so that a NaN in e or P is caught too; a negative a passes.
  if (!(elements.e >= 0)) return "e = " + Shown(elements.e) + " is below 0";
  if (!(elements.e < 1)) return "e = " + Shown(elements.e) + " is not below 1";
  if (elements.a == 0) return "a = 0";
  if (!(elements.P > 0)) return "P = " + Shown(elements.P) + " is not above 0";
  return {};
}

SkyPoint Unit(const SkyPoint& v) {
  const Extended length = std::hypot(v.east, v.north);
  // A vector of no length gives no direction instead of a division by zero.
  if (!(length > 0)) return {0, 0};
  return {v.east / length, v.north / length};
}

// Candidates for the arrow, spread evenly in eccentric anomaly.
constexpr int kArrowCandidates = 72;
// See PlaceArrow.
constexpr Extended kGentlestBend = 0.15L;

// The arrow at the candidate point of the orbit farthest from everything
// else drawn on it, among those where the orbit bends gently enough for an
// arrowhead to show the direction plainly (a radius of curvature of at
// least kGentlestBend of the orbit's size); the most gently bending point
// when there is none.
void PlaceArrow(const OrbitModel& model, OrbitFigure& figure) {
  // The primary and periastron count as marks beside the measures, so the figure must already hold
  // its periastron and measures when this runs.
  std::vector<SkyPoint> marks = {{0, 0}, figure.periastron};
  for (const FigureMeasure& m : figure.measures) {
    marks.push_back(m.observed);
    marks.push_back(m.computed);
  }
  const SkyBox box = ApparentOrbitBox(model);
  const Extended size = std::max(box.Width(), box.Height());
  bool foundGentle = false;
  Extended best = -1;
  for (int k = 0; k < kArrowCandidates; ++k) {
    const Extended E = kTwoPi * k / kArrowCandidates;
    const SkyPoint at = ApparentOrbitPoint(model, E);
    const SkyPoint motion = ApparentOrbitTangent(model, E);
    const SkyPoint bend = ApparentOrbitBend(model, E);
    const Extended speed = std::hypot(motion.east, motion.north);
    // Seen edge-on, the orbit stands still where it turns back, and shows
    // no direction there.
    if (speed < 1e-3L * size) continue;
    // The radius of curvature is speed^3 / |motion x bend|. A circle of radius 2 has speed 2 and
    // bend 2 at right angles, so 8 / 4 = 2. A zero cross product means a locally straight path,
    // taken as an infinite radius.
    const Extended cross = std::fabs(motion.east * bend.north - motion.north * bend.east);
    const Extended radius = cross > 0 ? speed * speed * speed / cross
                                      : std::numeric_limits<Extended>::infinity();
    const bool gentle = radius >= kGentlestBend * size;
    if (foundGentle && !gentle) continue;
    // The score means two things: the radius while no gentle point is known, and the distance to
    // the nearest mark for a gentle one.
    Extended score = radius;
    if (gentle) {
      score = std::numeric_limits<Extended>::infinity();
      for (const SkyPoint& mark : marks)
        score = std::min(score, std::hypot(at.east - mark.east, at.north - mark.north));
    }
    // The first gentle point wins whatever best holds, because the two kinds of score cannot be
    // compared. After that only a strictly larger distance replaces it, so a tie keeps the smaller
    // E.
    if ((gentle && !foundGentle) || score > best) {
      foundGentle = foundGentle || gentle;
      best = score;
      figure.arrowAt = at;
      figure.arrowDirection = Unit(motion);
    }
  }
}

}  // namespace

OrbitFigure MakeOrbitFigure(const ReportElements& elements, Extended epochOrigin,
                            const ObservationSet* measures, const std::string& source) {
  const std::string problem = UndrawableBecause(elements);
  if (!problem.empty())
    StopRun(RunErrorCode::kDataError,
            source + ": " + problem + "; only a closed orbit can be drawn");
  const OrbitModel model = MakeOrbitModel(elements, epochOrigin);

  OrbitFigure figure;
  figure.elements = elements;
  figure.path = SampleApparentOrbit(model);
  // Eccentric anomaly 0 is periastron.
  figure.periastron = ApparentOrbitPoint(model, 0);
  figure.nodeAngle = elements.node;
  // Including the primary makes sure that the box contains the origin, which LineThroughPrimary
  // relies on.
  figure.bounds.Include({0, 0});
  for (const SkyPoint& p : figure.path) figure.bounds.Include(p);
  if (measures != nullptr && measures->obsCount > 0) {
    const ResidualSet residuals = ComputeResiduals(model, *measures);
    for (const MeasureResidual& r : residuals.measures) {
      FigureMeasure m;
      m.index = r.index;
      // Epochs are stored relative to the set's origin; adding it back gives the full epoch.
      m.epoch = measures->obsEpoch[r.index] + measures->epochOrigin;
      m.inUse = r.inUse;
      m.measured = {measures->obsRho[r.index], measures->obsTheta[r.index]};
      m.observed = SkyPointOf(m.measured);
      m.computed = SkyPointOf(r.residual.model);
      // Excluded measures widen the bounds as well, and they count as marks for the arrow.
      figure.bounds.Include(m.observed);
      figure.bounds.Include(m.computed);
      (m.inUse ? figure.inUseCount : figure.excludedCount) += 1;
      figure.measures.push_back(m);
    }
  }
  // Stays last, since it reads the periastron and the measures filled in above.
  PlaceArrow(model, figure);
  return figure;
}

// The report and the model must be present, as both are dereferenced; the measures may be null,
// which gives a figure of the orbit alone.
OrbitFigure MakeOrbitFigure(const PairRun& run) {
  return MakeOrbitFigure(run.report->elements, run.model->epochOrigin, run.measures.set.get(),
                         run.report->path);
}

// The source serves twice: in the message when the orbit cannot be drawn, and as the figure's
// orbitSource.
OrbitFigure MakeOrbitFigure(const EphemerisOrbit& orbit) {
  OrbitFigure figure =
      MakeOrbitFigure(orbit.elements, orbit.model.epochOrigin, nullptr, orbit.source);
  figure.orbitSource = orbit.source;
  return figure;
}

// Applies the same test for a closed orbit, then widens the bounds. The arrow is not placed again,
// so its position takes no account of the previous path.
void AddPreviousOrbit(OrbitFigure& figure, const ReportElements& elements, Extended epochOrigin,
                      const std::string& source) {
  const std::string problem = UndrawableBecause(elements);
  if (!problem.empty())
    StopRun(RunErrorCode::kDataError,
            source + ": " + problem + "; only a closed orbit can be drawn");
  figure.previousPath = SampleApparentOrbit(MakeOrbitModel(elements, epochOrigin));
  figure.previousSource = source;
  for (const SkyPoint& p : figure.previousPath) figure.bounds.Include(p);
}

// The angle runs from north towards east, so its sine goes with east. The box must contain the
// origin, or a distance could come out negative. At 45 degrees in a box of east -1 to 3 and north
// -2 to 2, the ends are (2, 2) and (-1, -1).
SkySegment LineThroughPrimary(Extended angle, const SkyBox& box) {
  if (box.Empty()) return {};
  const SineCosine direction = SineAndCosine(angle * kPi / 180);
  // The distance along the direction (+1) or against it (-1) to the first
  // side of the box met.
  auto reach = [&](Extended sense) {
    // Each side lying ahead offers a distance and the smallest wins. A component of 0 never meets
    // its sides and is skipped, which also avoids dividing by it.
    Extended t = std::numeric_limits<Extended>::infinity();
    const Extended east = sense * direction.sine;
    const Extended north = sense * direction.cosine;
    if (east > 0) t = std::min(t, box.mostEast / east);
    if (east < 0) t = std::min(t, box.leastEast / east);
    if (north > 0) t = std::min(t, box.mostNorth / north);
    if (north < 0) t = std::min(t, box.leastNorth / north);
    return SkyPoint{t * east, t * north};
  };
  return {reach(1), reach(-1)};
}
