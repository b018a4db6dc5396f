#pragma once

#include <vector>

#include "analysis/finished_run.hpp"
#include "analysis/orbit_model.hpp"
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
};

// The residuals of every measure, computed exactly as the report computes
// them.
//   model     the orbit; its epochOrigin must be the set's
//   measures  with their exclusions
// Returns one point per measure; an empty set gives none.
ResidualFigure MakeResidualFigure(const OrbitModel& model, const ObservationSet& measures);

// The residuals of a finished run (ReadFinishedRun).
ResidualFigure MakeResidualFigure(const PairRun& run);
