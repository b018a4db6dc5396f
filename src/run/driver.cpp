#include "run/driver.hpp"

#include <string_view>

#include "motion/report.hpp"
#include "observations/observation_reader.hpp"
#include "observations/weights.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/directory_lock.hpp"
#include "platform/file_checks.hpp"
#include "platform/run_error.hpp"
#include "platform/standard_streams.hpp"
#include "platform/terminal_console.hpp"
#include "run/input_normaliser.hpp"

namespace {

// A pair needs at least this many observations for an orbit.
constexpr int kFewestObservationsProcessed = 4;

constexpr const char* kReportName = "output.txt";
constexpr std::string_view kWhyReportWritable =
    "the report replaces it and it must be writable";

void TellTooFewObservations(const std::string& inputName, long count) {
  WriteToStandardError(inputName + " holds " + std::to_string(count) +
                       (count == 1 ? " measure" : " measures") + "; an orbit needs at least " +
                       std::to_string(kFewestObservationsProcessed) +
                       ", so output.txt holds no orbit");
}

// The epoch origin of the set, and the parallax of the apparent motion set:
// 1 arcsec, so that the mass is the mass for unit parallax.
void FinishSet(RunState& run) {
  FinishObservationSet(*run.observations);
  run.motion.parallax = 1;
}

}  // namespace

bool PreparePair(RunState& run, const std::string& name) {
  ObservationSet& set = *run.observations;
  ActiveConsole().ClearScreen();
  ReadObservations(set, name);
  if (set.obsCount > 0) FinishSet(run);
  if (set.obsCount > kMaxStored) {
    ThinObservations(set, name);
    if (set.obsCount > 0) FinishSet(run);
  }
  if (set.obsCount < kFewestObservationsProcessed) return false;
  ReadWeights(set, run.work->workArray);
  return true;
}

void DispatchPair(RunState& run, const std::string& name) {
  if (!PreparePair(run, name)) return;
  PipelineContext pipeline = run.Pipeline();
  RunOrbitPipeline(pipeline, false);
}

void RunProgram() {
  // An invalid ORBIT_THREADS stops the run before anything is touched.
  const int threads = ThreadsForRun();
  // Before any file is touched: a second run in this directory would
  // overwrite the temporaries of this one.
  const DirectoryLock lock(".", LockMode::kExclusive);
  // The report replaces this file at the end: whatever would keep it from
  // doing so stops the run now, not after hours of searching.
  const std::string report = FollowLinks(kReportName);
  StopUnlessReplaceable(report, kWhyReportWritable);

  TerminalConsole console;
  ConsoleScope scope(console);

  RunState run;
  run.pool = std::make_unique<ThreadPool>(threads);
  run.trials = std::make_unique<TrialEvaluator>(*run.pool);
  NormaliseInputFile("input.txt");
  run.secondPass = false;
  run.budget.runStartTime = ClockNow();
  run.inputName = "input.txt";
  run.observations = std::make_unique<ObservationSet>();
  run.work = std::make_unique<WorkAreas>();
  run.reportFile = std::make_unique<TemporaryFile>(report + ".partial");
  run.orbit.orbIncl = 0;
  run.orbit.orbNode = 0;

  DispatchPair(run, run.inputName);

  if (run.observations->obsCount >= kFewestObservationsProcessed) {
    // Each pass has its own time budget.
    run.budget.runStartTime = ClockNow();
    run.secondPass = true;
    // The second pass works on the observation set exactly as the first
    // left it: epoch origin, weights and exclusions.
    PipelineContext pipeline = run.Pipeline();
    RunOrbitPipeline(pipeline, run.secondPass);
    run.secondPass = false;
    WriteReport(run.reportFile->writer(), run.finalOrbit, run.motion, *run.observations);
  } else {
    TellTooFewObservations(run.inputName, run.observations->obsCount);
  }

  run.reportFile->writer().WriteLine();
  run.reportFile->writer().WriteLine();
  run.reportFile->Replace(report, kWhyReportWritable);
}
