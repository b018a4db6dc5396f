/*
 * Keeps a pointer to the console in use, which starts at a silent one and is swapped by
 * ConsoleScope.
 */
#include "platform/console.hpp"

namespace {

class SilentConsole final : public Console {
 public:
  void ClearScreen() override {}
  void MoveCursor(int, int) override {}
  void Write(std::string_view) override {}
  void Flush() override {}
  bool KeyPressed() override { return false; }
  char ReadKey() override { return 0; }
  bool IsScreen() const override { return false; }
};

SilentConsole silentConsole;
Console* activeConsole = &silentConsole;

}  // namespace

Console& ActiveConsole() { return *activeConsole; }

// Only the address is kept, so the console must outlive this scope; nested scopes must end in
// reverse order.
ConsoleScope::ConsoleScope(Console& console) : previous_(activeConsole) {
  activeConsole = &console;
}

ConsoleScope::~ConsoleScope() { activeConsole = previous_; }
