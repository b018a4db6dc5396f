// Polls the console for keys the way the orbit search does, for the console
// tests. Clears the screen (which writes escape codes only to a terminal that
// shows them) and prints "ready" once the console is set up and "key <k>" for every
// key other than "a"; "a" ends the program with status 0 through the same
// path as the orbit program. With an argument N it gives up after N polls
// that found no key and ends with status 7.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/console.hpp"
#include "platform/run_error.hpp"
#include "platform/terminal_console.hpp"

namespace {

long pollLimit = -1;

void Probe() {
  TerminalConsole console;
  ConsoleScope scope(console);
  Console& c = ActiveConsole();
  c.ClearScreen();
  c.WriteLine("ready");
  c.Flush();
  long idlePolls = 0;
  for (;;) {
    if (c.KeyPressed()) {
      const char key = c.ReadKey();
      if (key == 'a') EndProgram();
      c.WriteLine(std::string("key ") + key);
      c.Flush();
    } else {
      if (pollLimit >= 0 && ++idlePolls >= pollLimit) std::exit(7);
      usleep(2000);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) pollLimit = std::atol(argv[1]);
  return RunGuarded(Probe);
}
