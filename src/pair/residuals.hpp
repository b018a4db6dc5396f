#pragma once

#include <optional>
#include <vector>

#include "pair/orbit_model.hpp"
#include "motion/report_residuals.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// Observed minus computed for one measure of a finished run.
struct MeasureResidual {
  long index = 0;      // the measure in the observation set (from 1)
  bool inUse = false;  // obsExcluded = 0
  // computed position (rho arcsec, theta degrees), dRho (arcsec), dTheta
  // (degrees, reduced by whole turns), arc = dTheta pi rho_obs / 180 (arcsec)
  ObservationResidual residual;
  Extended weight = 0;  // obsWeight, as it is
  // In use only, else 0: the two residuals of the fit measure, k w dRho and
  // k w arc (arcsec), with k the reciprocal of the mean weight in use.
  Extended weightedDRho = 0;
  Extended weightedArc = 0;
};

// The residuals of every measure and the report's two root mean squares.
struct ResidualSet {
  std::vector<MeasureResidual> measures;  // every measure, in index order
  long inUseCount = 0;
  // inUseCount / (sum of the weights in use), which scales those weights to
  // a mean of 1; 0 when no measure is in use or their weights sum to 0 or
  // less.
  Extended k = 0;
  // sqrt(sum over the measures in use of (k w)^2 (dRho^2 + arc^2) / 2n),
  // arcsec; nothing when k is 0 (the report's "undefined").
  std::optional<Extended> rms;
  // sqrt(sum over all N measures of w^2 (dRho^2 + arc^2) / 2N), arcsec.
  Extended rmsAll = 0;
};

// The residuals of the measures against a model, exactly as the report of a
// run computes them (the same routine).
//   model  the orbit; its epochOrigin must be the set's
//   set    measures with weights and exclusions
// Returns the residuals; obsCount = 0 gives no measures, k = 0, no rms and
// rmsAll = 0.
ResidualSet ComputeResiduals(const OrbitModel& model, const ObservationSet& set);

// The residual vector of the fit: for each measure in use, in index order,
// weightedDRho then weightedArc (2n values, arcsec). Its sum of squares
// divided by 2n is the square of rms.
std::vector<Extended> WeightedResidualVector(const ResidualSet& residuals);
