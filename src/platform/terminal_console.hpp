#pragma once

#include "platform/console.hpp"

// True when a terminal on standard output shows escape codes: it is a
// terminal and TERM is set and not "dumb".
//   term  the value of TERM, nullptr when unset
bool TerminalShowsEscapeCodes(bool outputIsTerminal, const char* term);

// The console of a real process: standard output and standard input.
//   - Standard output a terminal that understands escape codes (see
//     TerminalShowsEscapeCodes): ANSI sequences clear the screen and place
//     the cursor. Otherwise no escape code is ever written.
//   - Standard input the terminal of the foreground job: it is switched to
//     non-canonical input without echo for the lifetime of this object, so
//     single keys arrive at once, and its settings are put back on every way
//     out: destruction, and SIGINT, SIGTERM or SIGHUP (after which the signal
//     takes its usual effect).
//   - Standard input a terminal, the process in the background: the
//     terminal's settings are not touched and no key is read (either would
//     stop the process), until the job comes to the foreground.
//   - Standard input a pipe or a file: its bytes are the keys. At its end,
//     or with no standard input at all, no key is ever pressed.
// Only one may exist at a time.
class TerminalConsole final : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void ClearScreen() override;
  void MoveCursor(int column, int row) override;
  void Write(std::string_view text) override;
  void Flush() override;
  bool KeyPressed() override;
  char ReadKey() override;
  bool IsScreen() const override { return screen_; }

 private:
  bool screen_ = false;
  bool keysFromTerminal_ = false;
  bool inputEnded_ = false;
  int pendingKey_ = -1;
};
