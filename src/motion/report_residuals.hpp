#pragma once

#include <vector>

#include "geometry/ephemeris.hpp"
#include "geometry/orbit_elements.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// Observed minus computed for one observation, as the report shows it.
struct ObservationResidual {
  SkyPosition model;    // the computed position
  Extended dRho = 0;    // observed - computed, arcsec
  Extended dTheta = 0;  // degrees, reduced by whole turns (ReduceAngleDifference)
  Extended arc = 0;     // dTheta as arcsec along the observed separation
};

// The residual of observation i against an element record.
//   record  evaluated with PositionFromElements at obsEpoch[i]
//   i       1 ... obsCount
ObservationResidual ResidualOf(const OrbitElements& record, const ObservationSet& set, long i);

// The report's two root mean squares of the residuals.
struct ReportFitMeasures {
  long inUse = 0;  // observations with obsExcluded = 0
  // inUse / (sum of their weights): scales those weights to a mean of 1;
  // 0 when none is in use or their weights sum to 0 or less.
  Extended k = 0;
  // sqrt(0.5 / inUse * sum over those in use of (k w)^2 (dRho^2 + arc^2)),
  // arcsec; meaningful only when k > 0 (the report writes "undefined").
  Extended rms = 0;
  // sqrt(0.5 / obsCount * sum over all of w^2 (dRho^2 + arc^2)), arcsec;
  // 0 when the set is empty.
  Extended rmsAll = 0;
};

// The fit measures of the report for the observations of the set.
//   record     the report's element record
//   set        obsCount >= 1 observations with weights and exclusions
//   residuals  when given, receives the residual of every observation, in
//              index order (element i - 1 for observation i)
ReportFitMeasures ComputeReportFitMeasures(const OrbitElements& record, const ObservationSet& set,
                                           std::vector<ObservationResidual>* residuals = nullptr);
