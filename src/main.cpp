/*
 * Lets the command line answer first; an exit code from it, even 0, ends the program before the
 * guarded run.
 */
#include <optional>

#include "platform/run_error.hpp"
#include "run/command_line.hpp"
#include "run/driver.hpp"

int main(int argc, char** argv) {
  if (const std::optional<int> answered = AnswerCommandLine(argc, argv)) return *answered;
  return RunGuarded(RunProgram);
}
