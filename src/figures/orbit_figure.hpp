#pragma once

#include <string>
#include <vector>

#include "ephemeris/ephemeris_orbit.hpp"
#include "pair/finished_run.hpp"
#include "pair/orbit_model.hpp"
#include "pair/report_reader.hpp"
#include "figures/sky_point.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// The orbit figure in sky coordinates (arcsec, east and north of the
// primary): everything a drawing of the apparent orbit shows, before it is
// mapped to a page.

// One measure with its computed position.
struct FigureMeasure {
  long index = 0;      // the measure in the observation set (from 1)
  Extended epoch = 0;  // calendar year
  bool inUse = true;   // false: excluded by the run
  SkyPosition measured;  // rho (arcsec) and theta (degrees) as measured
  SkyPoint observed;   // the same as a point
  SkyPoint computed;   // the orbit's position at the epoch, as the report computes it
};

struct OrbitFigure {
  ReportElements elements;   // the orbit, as the report prints it
  std::vector<SkyPoint> path;  // closed polygon from periastron (SampleApparentOrbit)
  SkyPoint periastron;
  // Position angle of the ascending or descending node (the report's
  // Node), degrees; the line of nodes runs through the primary at this
  // angle and at 180 degrees more.
  Extended nodeAngle = 0;
  // Where the direction of motion is shown: the point of the orbit, of 72
  // spread evenly in eccentric anomaly, farthest from every measure (its
  // observed and computed positions), from periastron and from the
  // primary, so that the arrow stands clear of them; and the unit vector of
  // the motion there.
  SkyPoint arrowAt;
  SkyPoint arrowDirection;
  std::vector<FigureMeasure> measures;  // in index order
  long inUseCount = 0;
  long excludedCount = 0;
  // Orbits drawn faintly behind the orbit, each a closed polygon (the
  // orbits of a posterior's samples); empty for none. Whoever adds them
  // widens `bounds` to hold them.
  std::vector<std::vector<SkyPoint>> fainterOrbits;
  // Holds the path, both positions of every measure and the primary.
  SkyBox bounds;
  // For an orbit drawn alone from a catalogue line: where it is from
  // ("orbits.txt, line 9"); empty for the orbit of a run.
  std::string orbitSource;
  // A previous orbit drawn dashed beside this one (the published orbit an
  // update corrects): its closed path as `path` samples it, and where it is
  // from; an empty path: none.
  std::vector<SkyPoint> previousPath;
  std::string previousSource;
};

// The figure of an orbit and its measures.
//   elements     the seven elements as a report prints them
//   epochOrigin  years, the calendar epoch of relative epoch 0 (the
//                report's t0; the measures' epoch origin)
//   measures     the measures with their exclusions, or null for the orbit
//                alone
//   source       the file the elements come from, for the message
// Returns the figure. An orbit that cannot be drawn as a closed ellipse
// (e outside [0, 1), a = 0, P <= 0) stops the run with the data error:
// "<source>: e = 1.2 is not below 1; only a closed orbit can be drawn".
OrbitFigure MakeOrbitFigure(const ReportElements& elements, Extended epochOrigin,
                            const ObservationSet* measures, const std::string& source);

// The figure of a finished run (ReadFinishedRun): its report's orbit and
// its measures, with the report's exclusions.
OrbitFigure MakeOrbitFigure(const PairRun& run);

// The figure of an orbit alone, without measures: the orbit of a catalogue
// line (EphemerisOrbitOfCatalogue), drawn at its own equinox.
// Notes: stops as the figure of elements does for an orbit that is no
// closed ellipse, naming orbit.source.
OrbitFigure MakeOrbitFigure(const EphemerisOrbit& orbit);

// Adds a previous orbit to a figure, to be drawn dashed, and widens the
// bounds to hold it.
//   elements     its seven elements as a report prints them
//   epochOrigin  the figure's (the measures' epoch origin)
//   source       where it is from, for the figure's text and messages
// Stops as MakeOrbitFigure does for an orbit that is no closed ellipse.
void AddPreviousOrbit(OrbitFigure& figure, const ReportElements& elements, Extended epochOrigin,
                      const std::string& source);

// Where a line through the primary leaves a box.
//   angle  position angle of the line, degrees (the line runs both ways)
//   box    a box holding the primary
// Returns the two ends, first the one at `angle`, then the one at
// angle + 180; an empty box gives the primary twice.
struct SkySegment {
  SkyPoint from;
  SkyPoint to;
};
SkySegment LineThroughPrimary(Extended angle, const SkyBox& box);
