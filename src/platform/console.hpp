#pragma once

#include <string_view>

// The text console: the screen the run writes its progress to and the
// keyboard it polls. Everything the system shows on the console goes through
// the active console, so a test can put its own in place.
class Console {
 public:
  virtual ~Console() = default;

  virtual void ClearScreen() = 0;
  // Places the cursor at a column and a row, both counted from 1.
  virtual void MoveCursor(int column, int row) = 0;
  virtual void Write(std::string_view text) = 0;
  // Makes everything written so far visible.
  virtual void Flush() = 0;
  // True when a key has been pressed and not yet read; never waits.
  virtual bool KeyPressed() = 0;
  // The next key; call only after KeyPressed returned true.
  virtual char ReadKey() = 0;
  // True when the output is a screen that can be cleared and rewritten in
  // place (a terminal), false when it is a log (a pipe or a file).
  virtual bool IsScreen() const = 0;

  void WriteLine(std::string_view text) {
    Write(text);
    Write("\n");
  }
};

// The console in use. Before any console is installed it is a silent one
// that shows nothing and never has a key.
Console& ActiveConsole();

// Installs a console for the lifetime of this object and puts the previous
// one back afterwards.
class ConsoleScope {
 public:
  explicit ConsoleScope(Console& console);
  ~ConsoleScope();
  ConsoleScope(const ConsoleScope&) = delete;
  ConsoleScope& operator=(const ConsoleScope&) = delete;

 private:
  Console* previous_;
};
