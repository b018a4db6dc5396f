#pragma once

#include <cstdint>

#include "observations/observation_set.hpp"
#include "observations/work_areas.hpp"

// Residuals of the observation that the last FindWorstObservation found
// worst; ExcludeObservation reports them.
struct WorstObservation {
  Extended worstRhoResidual = 0;    // |rho_c - rho|, arcsec
  Extended worstThetaResidual = 0;  // |theta_c - theta| reduced by whole turns, degrees
};

// Factors for the two positions in the sorted residuals: the points one
// standard deviation below and above the mean of a normal distribution.
inline constexpr Extended kScatterLowQuantile = 0.15866L;
inline constexpr Extended kScatterHighQuantile = 0.84134L;

// Positions of the two quantile points among n sorted residuals:
// trunc(n q) for both factors, each clamped to 1 ... n.
struct ScatterPositions {
  long lo;
  long hi;
};
ScatterPositions ScatterQuantilePositions(long n);

// Half the distance between the two quantile points of residuals[1 ... n],
// which are sorted ascending here.
Extended RobustScatter(ObsArray<Extended>& residuals, long n);

struct WorstCandidate {
  Extended maxNormResidual = 0;  // >= 0, in units of the robust scatter
  std::int16_t worstIndex = -1;  // index into the observation arrays, -1 for none
};

// The observation that fits a trial orbit worst, judged by a robust scatter.
//   set      observations, weights and exclusions (only those in use count)
//   work     its workArray holds the sorted weighted residuals afterwards
//   worst    receives the residuals of the observation found worst
//   e, T, P  trial orbit (T years from the epoch origin, P years); its
//            Thiele-Innes coefficients are fitted here
// Returns the largest normalised residual max(|drho| / s_rho, |dtheta| /
// s_theta) (residuals unweighted) and its observation, where each scatter s
// is half the distance between the 15.866 % and 84.134 % points of the sorted
// weighted residuals. Of equal values the smaller index wins.
// Notes: a scatter of 0 (equal residuals at both points, as for a fit that
// passes through the observations) or one that is not finite gives no
// measure of that coordinate: its normalised residuals count as 0, so it can
// never cause an exclusion by itself. With no observation in use the result
// is 0 and -1.
WorstCandidate FindWorstObservation(const ObservationSet& set, WorkAreas& work,
                                    WorstObservation& worst, Extended e, Extended T, Extended P);

// Takes an observation out of every later fit and residual sum and reports
// it on the console:
//   "N=" index:3 " Ep= " epoch:10:5 "  d rho=" drho:10:5 " d theta=" dtheta:10:5
//   set    observations; obsExcluded[index] := code
//   worst  residuals printed (those of the last FindWorstObservation)
void ExcludeObservation(ObservationSet& set, const WorstObservation& worst, std::int16_t index,
                        std::int16_t code);
