#pragma once

#include <cstdint>

#include "geometry/orbit_elements.hpp"
#include "motion/outlier_screening.hpp"
#include "numeric/random.hpp"
#include "observations/observation_set.hpp"
#include "observations/work_areas.hpp"
#include "platform/extended.hpp"
#include "search/trial_evaluator.hpp"

// Step factor at the start of every search ("lamda").
inline constexpr Extended kStartLambda = 1e-5L;

// State of the orbit search that outlives one call or is read by the
// pipeline.
struct SearchState {
  Extended searchLambda = kStartLambda;  // the step factor
  std::int32_t searchIteration = 0;      // iterations of the current call ("itr=")
  Extended searchRms = 0;                // fit measure at the start of the last iteration
  std::int16_t testCount = 0;            // candidate being refined ("N.tests=")
  // Which of e, T and P the search varies.
  bool varyE = true;
  bool varyT = true;
  bool varyP = true;
};

// The budget every search keeps: minutes from runStartTime (a clock reading,
// see ClockNow) and a number of iterations.
struct RunBudget {
  Extended runStartTime = 0;
  std::int32_t iterationLimit = 50000;
};

inline constexpr Extended kSearchTimeLimitMinutes = 1440;

// Everything an orbit search reads and changes.
struct SearchContext {
  ObservationSet& observations;
  WorkAreas& work;
  CurrentOrbit& orbit;  // orbE, orbT, orbP: the start, and the result
  SearchState& state;
  WorstObservation& worst;
  RandomGenerator& random;
  const RunBudget& budget;
  // Solves the search's trials on the threads of the run; keeps the trials
  // solved last.
  TrialEvaluator& trials;
};
