#include "run/driver.hpp"

#include "motion/report.hpp"
#include "observations/observation_reader.hpp"
#include "observations/weights.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/terminal_console.hpp"
#include "run/input_normaliser.hpp"

namespace {

// A pair needs more observations than this for an orbit.
constexpr int kFewestObservationsProcessed = 4;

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
  TerminalConsole console;
  ConsoleScope scope(console);

  RunState run;
  run.pool = std::make_unique<ThreadPool>(ThreadsForRun());
  run.trials = std::make_unique<TrialEvaluator>(*run.pool);
  NormaliseInputFile("input.txt");
  run.secondPass = false;
  run.budget.runStartTime = ClockNow();
  run.inputName = "input.txt";
  run.observations = std::make_unique<ObservationSet>();
  run.work = std::make_unique<WorkAreas>();
  run.reportFile = std::make_unique<ByteWriter>("output.txt");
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
    WriteReport(*run.reportFile, run.finalOrbit, run.motion, *run.observations);
  }

  run.reportFile->WriteLine();
  run.reportFile->WriteLine();
  run.reportFile->Close();
}
