#pragma once

#include <string>
#include <vector>

#include "ephemeris/ephemeris_orbit.hpp"
#include "pair/finished_run.hpp"
#include "pair/orbit_model.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// The residuals of the measures against epoch, as the residual figure
// shows them: observed minus computed in separation and, along the
// observed separation, in position angle.

struct ResidualPoint {
  long index = 0;      // the measure in the observation set (from 1)
  Extended epoch = 0;  // calendar year
  bool inUse = true;   // false: excluded by the run
  Extended dRho = 0;   // arcsec, observed - computed
  Extended arc = 0;    // rho dTheta, arcsec (dTheta reduced by whole turns, in radians)
};

struct ResidualFigure {
  std::vector<ResidualPoint> points;  // in index order
  long inUseCount = 0;
  long excludedCount = 0;
  // Against an orbit other than the run's own (a catalogue line): its name
  // and where it is from; both empty for the run's orbit.
  std::string orbitName;
  std::string orbitSource;
  // Against such an orbit: whether its theta was precessed from its
  // equinox to the date of each measure (its position is known).
  bool precessed = false;
};

// The residuals of every measure, computed exactly as the report computes
// them.
//   model     the orbit; its epochOrigin must be the set's
//   measures  with their exclusions
// Returns one point per measure; an empty set gives none.
ResidualFigure MakeResidualFigure(const OrbitModel& model, const ObservationSet& measures);

// The residuals of a finished run (ReadFinishedRun).
ResidualFigure MakeResidualFigure(const PairRun& run);

// The residuals of measures against another orbit: each measure minus the
// ephemeris of the orbit at its epoch (ComputeEphemeris), theta at the
// equinox of date as a measure is, precessed from the orbit's equinox when
// its position is known (else at the orbit's equinox).
//   orbit     the orbit of a catalogue line (EphemerisOrbitOfCatalogue)
//   measures  the measures of a pair's folder; every one counts as in use,
//             since the exclusions of a run belong to its own orbit
//   file      where the measures are from, for the message
// Returns one point per measure, dTheta reduced by whole turns and taken
// along the observed separation as for a run's residuals. A set without
// measures stops the run with the data error, naming `file`.
ResidualFigure MakeResidualFigure(const EphemerisOrbit& orbit, const ObservationSet& measures,
                                  const std::string& file);
