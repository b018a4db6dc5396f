#pragma once

#include <memory>

#include "geometry/apparent_motion.hpp"
#include "geometry/orbit_elements.hpp"
#include "search/search_state.hpp"

// Trials drawn per pass, and the candidates refined.
inline constexpr long kTrialCount = 2000;
inline constexpr long kCandidateLimit = 10;
// A drawn eccentricity must be below this for a trial to be fitted.
inline constexpr Extended kTrialEccentricityBound = 0.99L;
// Fit error recorded for a draw that is not fitted.
inline constexpr Extended kRejectedTrialError = 100000;
// Refinement takes candidates only while fewer minutes than this have passed.
inline constexpr Extended kPassTimeLimitMinutes = 1440;

// Everything one pass of the pipeline reads and changes.
struct PipelineContext {
  ObservationSet& observations;
  WorkAreas& work;
  CurrentOrbit& orbit;
  SearchState& search;
  WorstObservation& worst;
  RandomGenerator& random;
  RunBudget& budget;
  // The current apparent motion set: parallax is read, the rest written.
  ApparentMotion& motion;
  // The Campbell elements of the last final search, for the report.
  CampbellElements& finalOrbit;
  // Solves trials on the threads of the run (the random phase and the
  // searches).
  TrialEvaluator& trials;
};

using TrialColumn = OneBased<float, kTrialCount>;

// The record of the random phase: fit error, e, P and T of every trial, in
// single precision, in four columns allocated for one pass.
struct TrialTable {
  std::unique_ptr<TrialColumn> fitError = std::make_unique<TrialColumn>();
  std::unique_ptr<TrialColumn> e = std::make_unique<TrialColumn>();
  std::unique_ptr<TrialColumn> P = std::make_unique<TrialColumn>();
  std::unique_ptr<TrialColumn> T = std::make_unique<TrialColumn>();
};

// A trial (e, P, T) in extended precision.
struct Trial {
  Extended e = 0;
  Extended P = 0;
  Extended T = 0;
};

// The random phase of a pass: 2000 draws from the generator, each an e and,
// for e < 0.99, a period (SampleTrialPeriod) and T = r P - P 0.5, whose
// Thiele-Innes coefficients are fitted and left in the current orbit. A draw
// with e >= 0.99 takes one value and records fit error 100000 with the P and
// T that the current orbit holds. Returns the first trial of the smallest
// fit error (in extended precision) and whether any trial was fitted; the
// rows go into `table` unsorted.
// Notes: the number of values a draw takes depends on its e alone, so every
// draw is made first, in order; the fits are then made on the threads of
// the evaluator's pool, and the table, the best trial and the current orbit
// filled in the order of the draws, as one thread would fill them.
struct RandomPhase {
  Trial best;
  bool anyFitted = false;
};
RandomPhase DrawTrialOrbits(PipelineContext& context, TrialTable& table);

// One pass of the orbit computation for the observation set in memory.
//   secondPass  false: every exclusion is cleared first and the final search
//               screens for outliers; true: the exclusions of the first pass
//               stay and the final search does not screen
// A pass draws 2000 trial orbits (e, then the period, then T uniform in
// [-P/2, P/2)), fits the Thiele-Innes constants of each with e < 0.99, sorts
// them by fit error, refines the ten best with the orbit search while less
// than 1440 minutes have passed since the budget's start, and runs a final
// search (with a fresh budget) from the best refined orbit. The result is
// left in the current orbit, in finalOrbit and in the apparent motion set
// (at the epoch origin, with the sign of the radial velocity that fits
// better). With three observations or fewer a pass does nothing.
// Notes: should no draw of a pass have e < 0.99, the best trial is the first
// row of the sorted table (fit error 100000 and the P and T the current
// orbit held).
void RunOrbitPipeline(PipelineContext& context, bool secondPass);
