#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/apparent_motion.hpp"
#include "geometry/orbit_elements.hpp"
#include "motion/outlier_screening.hpp"
#include "numeric/random.hpp"
#include "observations/observation_set.hpp"
#include "observations/work_areas.hpp"
#include "pipeline/orbit_pipeline.hpp"
#include "platform/extended.hpp"
#include "platform/temporary_file.hpp"
#include "platform/thread_pool.hpp"
#include "search/search_state.hpp"
#include "search/trial_evaluator.hpp"

// Iterations the orbit search may take.
inline constexpr std::int32_t kIterationLimit = 50000;

// The state of one run, owned by RunProgram and handed to the stages.
struct RunState {
  std::string inputName = "input.txt";  // the observation file
  // runStartTime: clock reading (MJD, days) at the start of the pass (the
  // pipeline sets it again before each final search); the iteration limit
  // of every orbit search.
  RunBudget budget{0, kIterationLimit};
  bool secondPass = false;  // true only while the second pass runs

  // Created once at start-up, before any file is read; live for the whole run.
  std::unique_ptr<ObservationSet> observations;
  std::unique_ptr<WorkAreas> work;
  // The report, written under a temporary name (output.txt.partial) and
  // made output.txt only when the run completes.
  std::unique_ptr<TemporaryFile> reportFile;

  // The threads of the run (ORBIT_THREADS) and the trials they solve,
  // created once at start-up.
  std::unique_ptr<ThreadPool> pool;
  std::unique_ptr<TrialEvaluator> trials;

  // Shared by the pipeline and the orbit search.
  CurrentOrbit orbit;
  SearchState search;
  WorstObservation worst;
  RandomGenerator random;  // seed 0 at start, never set again
  ApparentMotion motion;   // the current apparent motion set
  CampbellElements finalOrbit;

  PipelineContext Pipeline() {
    return {*observations, *work,  orbit,      search, worst,
            random,        budget, motion,     finalOrbit, *trials};
  }
};

// The whole run, from the preparation of input.txt to the end of the report.
// Works in the current directory: input.txt (rewritten in place), output.txt
// (created afresh, lines end with a line feed), vesa3.res and ref10.res
// (optional weight tables). Returns after a complete run; stops through
// StopRun on an error.
// Notes:
//   0. ORBIT_THREADS is read first (ThreadsForRun): an invalid value stops
//      the run before any file is touched, the directory's lock included.
//   1. The directory is locked for the whole run before any file is
//      touched; while another run holds it the run stops at once with the
//      file access error, touching nothing.
//   2. A read-only output.txt, or one that is no regular file, stops the run
//      with the file access error before anything is touched.
//   3. The report is written under a temporary name and replaces
//      output.txt in one step when the run completes; a run that stops in
//      any other way (an error, the key "a", SIGINT, SIGTERM, SIGHUP) leaves
//      the previous output.txt as it was and removes the temporary. A
//      symbolic link output.txt stays a link: the file it names is replaced.
//   4. With three observations or fewer the report is two empty lines, and a
//      line on standard error says how many were read.
void RunProgram();

// Reads and prepares the observations of one pair.
//   run   its observation set and work areas must exist; the console is
//         cleared, the set read from `name` (thinned to at most kMaxStored
//         observations when the file holds more), its epochs made relative
//         to their mean, the parallax of the apparent motion set set to 1,
//         and, with more than 3 observations, the set weighted
//   name  the observation file, already normalised
// Returns true when the pair has more than 3 observations, so that it is
// processed; with 3 or fewer nothing but the reading is done.
bool PreparePair(RunState& run, const std::string& name);

// PreparePair, then the first pass of the pipeline for a pair that has more
// than 3 observations.
void DispatchPair(RunState& run, const std::string& name);
