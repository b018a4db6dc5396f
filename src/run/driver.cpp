#include "run/driver.hpp"

#include "observations/observation_reader.hpp"
#include "observations/weights.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/terminal_console.hpp"
#include "run/input_normaliser.hpp"

namespace {

// A pair needs more observations than this for an orbit.
constexpr int kFewestObservationsProcessed = 4;

}  // namespace

void DispatchPair(RunState& run, const std::string& name) {
  ObservationSet& set = *run.observations;
  ActiveConsole().ClearScreen();
  ReadObservations(set, name);
  if (set.obsCount > 0) FinishObservationSet(set);
  if (set.obsCount > kMaxStored) {
    ThinObservations(set, name);
    if (set.obsCount > 0) FinishObservationSet(set);
  }
  if (set.obsCount < kFewestObservationsProcessed) return;
  ReadWeights(set, run.work->workArray);
  // The parallax of the current apparent-motion set is set to 1 arcsec here,
  // and the first pass of the orbit-search pipeline runs here.
}

void RunProgram() {
  TerminalConsole console;
  ConsoleScope scope(console);

  RunState run;
  NormaliseInputFile("input.txt");
  run.secondPass = false;
  run.runStartTime = ClockNow();
  run.inputName = "input.txt";
  run.observations = std::make_unique<ObservationSet>();
  run.work = std::make_unique<WorkAreas>();
  run.reportFile = std::make_unique<ByteWriter>("output.txt");
  // The current orbit's inclination and node are set to 0 here.

  DispatchPair(run, run.inputName);

  if (run.observations->obsCount >= kFewestObservationsProcessed) {
    // Each pass has its own time budget.
    run.runStartTime = ClockNow();
    run.secondPass = true;
    // The second pass of the orbit-search pipeline runs here; it works on the
    // observation set exactly as the first pass left it.
    run.secondPass = false;
    // The report is written to run.reportFile here.
  }

  run.reportFile->WriteLine();
  run.reportFile->WriteLine();
  run.reportFile->Close();
}
