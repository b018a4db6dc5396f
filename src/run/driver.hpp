#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "observations/observation_set.hpp"
#include "observations/work_areas.hpp"
#include "platform/byte_file.hpp"
#include "platform/extended.hpp"

// Iterations the orbit search may take.
inline constexpr std::int32_t kIterationLimit = 50000;

// The state of one run, owned by RunProgram and handed to the stages.
struct RunState {
  std::string inputName = "input.txt";  // the observation file
  Extended runStartTime = 0;   // clock reading (MJD, days) at the start of the pass
  bool secondPass = false;     // true only while the second pass runs
  std::int32_t iterationLimit = kIterationLimit;

  // Created once at start-up, before any file is read; live for the whole run.
  std::unique_ptr<ObservationSet> observations;
  std::unique_ptr<WorkAreas> work;
  // output.txt, created empty at start-up.
  std::unique_ptr<ByteWriter> reportFile;
};

// The whole run, from the preparation of input.txt to the end of the report.
// Works in the current directory: input.txt (rewritten in place), output.txt
// (created afresh, lines end with a line feed), vesa3.res and ref10.res
// (optional weight tables). Returns after a complete run; stops through
// StopRun on an error.
void RunProgram();

// Reads and prepares the observations of one pair and runs its first pass.
//   run   its observation set and work areas must exist; the console is
//         cleared, the set read from `name` (thinned to at most kMaxStored
//         observations when the file holds more), and, with more than 3
//         observations, weighted
//   name  the observation file, already normalised
// Notes: with 3 observations or fewer nothing but the reading is done.
void DispatchPair(RunState& run, const std::string& name);
