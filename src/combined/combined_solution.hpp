#pragma once

#include <optional>
#include <string>
#include <vector>

#include "combined/combined_masses.hpp"
#include "combined/combined_model.hpp"
#include "pair/velocity_file.hpp"
#include "fit/fit_model.hpp"
#include "fit/fixed_parameters.hpp"
#include "fit/local_fit.hpp"
#include "observations/observation_set.hpp"
#include "pair/pair_info.hpp"

// The combined visual and spectroscopic orbit of a pair: the local fit of
// CombinedFitModel to its positions and velocities, and what it yields.

struct CombinedInputs {
  // The measures (epochs relative to epochOrigin), those with obsExcluded
  // != 0 left out.
  const ObservationSet* positions = nullptr;
  // Absolute sigma of each measure, arcsec (element i - 1 for measure i);
  // empty: the measures' relative weights, scaled by the error of unit
  // weight of a fit of the positions alone.
  std::vector<Extended> positionSigma;
  std::string positionWeighting;  // how they are weighed, for outputs
  const VelocityFile* velocities = nullptr;
  CombinedStart start;
  std::string startSource;            // where the start comes from, for outputs
  std::optional<Parallax> parallax;   // pair.txt's; the masses of a single-lined pair need it
  Extended rvFloor = 0;               // km/s, added in quadrature to every velocity sigma
  bool absoluteSigma = false;         // leave the covariance unscaled
  std::vector<FixedValue> fixed;  // parameters held fixed (--fix)
};

// One velocity against the fitted orbit, for the curve and its residuals.
struct VelocityPoint {
  long line = 0;  // of rv.txt
  VelocityComponent component = VelocityComponent::kPrimary;
  Extended epoch = 0;     // Besselian year
  Extended phase = 0;     // (epoch - T) / P, in [0, 1)
  Extended observed = 0;  // km/s
  Extended computed = 0;  // km/s
  Extended sigma = 0;     // km/s, with the floor
};

struct CombinedSolution {
  FitResult fit;
  bool doubleLined = true;
  std::optional<CombinedMasses> masses;
  std::string startSource;
  std::string positionWeighting;
  // The error of unit weight of the fit of the positions alone that scales
  // their relative weights (arcsec); nothing when they weigh by absolute sigma.
  std::optional<Extended> visualUnitWeightError;
  std::string timeScales;  // TimeScalesText of rv.txt
  Extended rvFloor = 0;
  // The velocities put the node half a turn from the start's: the labels
  // A and B of rv.txt are the other way round from the positions' (or the
  // start's quadrant is the other one).
  bool nodeTurned = false;
  // The primary (A of rv.txt) comes out lighter than the secondary.
  bool primaryLighter = false;
  std::vector<VelocityPoint> velocities;
};

// Fits the combined orbit.
// Notes: stops as FitLocal and VelocityData do; a file without velocities
// of A stops with the data error.
CombinedSolution SolveCombined(const CombinedInputs& inputs);

// The fitted values of a solution in model order.
FitVector FittedValues(const FitResult& fit);
