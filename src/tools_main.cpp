/*
 * Passes the arguments after the program name to the command line inside RunGuarded; an argc of 0
 * gives an empty list.
 */
#include <string>
#include <vector>

#include "platform/run_error.hpp"
#include "tools/command_line.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunGuarded(
      [&arguments] { return RunToolsCommandLine(arguments, "orbit-tools " ORBIT_VERSION); });
}
