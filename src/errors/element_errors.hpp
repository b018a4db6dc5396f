#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "errors/element_vector.hpp"
#include "errors/mass_sum.hpp"
#include "errors/monte_carlo.hpp"
#include "errors/orbit_grade.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "pair/report_reader.hpp"
#include "pair/weights_in_effect.hpp"
#include "observations/observation_set.hpp"
#include "platform/extended.hpp"

// The uncertainties of the seven Campbell elements of a finished run
// (the elements in ElementIndex order, element_vector.hpp).

// What ComputeElementErrors is asked for beyond the covariance.
struct ElementErrorOptions {
  // Multiplies every step of the difference quotients of the Jacobian
  // (DifferenceSteps); 1 for the documented steps.
  Extended stepScale = 1;
  // The mass sum is computed when a parallax is given.
  std::optional<Parallax> parallax;
  MonteCarloOptions monteCarlo;
};

// What the weights of a run's measures rest on.
struct WeightBasis {
  // True when the folder's vesa3.res gave the weights: 1/sigma^2 of sigmas
  // in arcsec (absolute), capped and scaled to a mean of 1; false: every
  // measure weighs 1 and no sigma is known.
  bool absoluteSigmas = false;
  Extended lowestSigma = 0;   // arcsec, of the measures in use
  Extended highestSigma = 0;  // arcsec
  // The error of unit weight s that those sigmas predict for the residuals
  // as the fit weights them (k w per measure, k the reciprocal of the mean
  // weight in use): sqrt(sum over the measures in use of 2 (k w sigma)^2 / nu),
  // arcsec. s / expected near 1 says the sigmas fit the scatter.
  Extended expectedUnitWeightError = 0;
};

// The covariance of the elements at the minimum of the fit.
struct ElementErrors {
  ElementVector values{};      // the elements as the report prints them
  ElementMatrix covariance{};  // s^2 (J^T J)^-1, in the units above
  ElementVector sigma{};       // square roots of the diagonal
  ElementMatrix correlation{};
  Extended unitWeightError = 0;  // s, arcsec
  long degreesOfFreedom = 0;     // nu = 2n - 7
  long inUse = 0;                // measures in use (n)
  long excluded = 0;             // measures excluded by the run
  // Of the weighted Jacobian J, its columns scaled to unit length (so that
  // the units of the elements do not enter); +infinity when J has not full
  // rank.
  Extended conditionNumber = 0;
  // Elements that are not separately determined (small e: omega and T;
  // a face-on orbit: Node and omega), each with a sentence for the reader.
  std::vector<std::string> flags;
  // When omega and T are not separately determined: the error of the mean
  // longitude at the mean epoch, degrees. (Also when Node and omega are not,
  // see meanLongitude.)
  std::optional<Extended> meanLongitudeError;
  OrbitGrade grade;

  // False for an element the measures do not determine at all (an exactly
  // circular or exactly face-on orbit, say): its sigma is then +infinity,
  // its correlations 0 (1 with itself), and `covariance` is the
  // pseudo-inverse, which is right for every combination of the elements
  // that is determined (positions, the mean longitude).
  std::array<bool, kElementCount> determined{};
  // The mean longitude itself when its error is given, degrees in
  // [0, 360): omega + 360 (t0 - T) / P, with the node added (i < 90) or
  // subtracted (i > 90) when Node and omega are not separately determined
  // either. At the epoch meanEpoch.
  std::optional<Extended> meanLongitude;
  Extended meanEpoch = 0;  // t0 of the report, calendar year
  // With a parallax.
  std::optional<MassSum> mass;
  // With options.monteCarlo.dataSets > 0.
  std::optional<MonteCarloResult> monteCarlo;
  // For the run of a pair's folder (ComputeElementErrors); nothing for
  // measures given directly.
  std::optional<WeightBasis> weights;
};

// Why the errors of a run cannot be computed: the run's problem when it is
// not complete, or too few measures in use (n <= 3, so nu = 2n - 7 <= 0).
// Nothing when they can (but see ComputeElementErrors on elements no run
// writes).
std::optional<std::string> ElementErrorsProblem(const PairRun& run);

// The errors of the elements of a finished run.
//   run      a complete run (ReadFinishedRun)
//   options  the steps of the Jacobian, a parallax, a Monte Carlo run
// Returns the covariance at the reported orbit, taken as the minimum of the
// report's RMS (the residuals of ComputeResiduals), with its derived
// figures, the flags, the grade and what the options ask for.
// Notes: stops with the data error (65) and ElementErrorsProblem's sentence
// when there is one, and with the data error when the residuals or their
// derivatives are not finite (elements no run writes, P = 0 say). Never a
// NaN: see `determined`, the flags and
// meanLongitudeError for orbits whose elements are not all determined.
ElementErrors ComputeElementErrors(const PairRun& run, const ElementErrorOptions& options = {});

// What the weights of a set rest on.
//   weights           ReadWeightsInEffect of the set's folder
//   set               the measures with weights and exclusions
//   degreesOfFreedom  nu = 2n - 7 of the measures in use
// Returns absoluteSigmas false (and zeros) without tables.
WeightBasis WeightBasisOf(const WeightsInEffect& weights, const ObservationSet& set,
                          long degreesOfFreedom);

// The same for measures and elements given directly (tests, simulations).
//   set       measures with weights and exclusions, epochs relative to
//             set.epochOrigin; more than 3 in use
//   elements  the orbit, taken as the minimum of the fit
// Stops with the data error when 3 measures or fewer are in use or the
// residuals or their derivatives are not finite.
ElementErrors ElementErrorsAt(const ObservationSet& set, const ReportElements& elements,
                              const ElementErrorOptions& options = {});
