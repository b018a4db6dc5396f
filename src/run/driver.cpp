#include "run/driver.hpp"

#include "platform/console.hpp"
#include "platform/terminal_console.hpp"

void RunProgram() {
  TerminalConsole console;
  ConsoleScope scope(console);
}
