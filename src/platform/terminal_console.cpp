#include "platform/terminal_console.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/interrupt_cleanup.hpp"

namespace {

// Settings of the terminal on standard input as the run found them; read by
// the signal handler, so kept in plain static storage.
struct termios savedTerminal;
volatile std::sig_atomic_t terminalChanged = 0;

// Runs inside a signal handler too: async-signal-safe calls only.
void RestoreTerminal() {
  if (!terminalChanged) return;
  // A process moved to the background since (Ctrl-Z, bg) would be stopped
  // by SIGTTOU on tcsetattr; with SIGTTOU blocked the call goes through.
  sigset_t ttou;
  sigset_t previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  terminalChanged = 0;
}

// Standard input is the terminal of this process's foreground job. A job in
// the background (`orbit > log &`) must leave the terminal alone: setting
// its modes would stop it with SIGTTOU, reading a key with SIGTTIN.
bool InForegroundTerminal() {
  if (!isatty(STDIN_FILENO)) return false;
  return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void EnterKeyMode() {
  if (!InForegroundTerminal() || tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
  SetInterruptTerminalRestore(RestoreTerminal);

  struct termios keys = savedTerminal;
  // Keys arrive one at a time and are not echoed; Ctrl-C still interrupts.
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  terminalChanged = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) != 0) terminalChanged = 0;
}

void LeaveKeyMode() {
  RestoreTerminal();
  SetInterruptTerminalRestore(nullptr);
}

}  // namespace

bool TerminalShowsEscapeCodes(bool outputIsTerminal, const char* term) {
  if (!outputIsTerminal || term == nullptr || *term == '\0') return false;
  return std::strcmp(term, "dumb") != 0;
}

TerminalConsole::TerminalConsole()
    : screen_(TerminalShowsEscapeCodes(isatty(STDOUT_FILENO) == 1, std::getenv("TERM"))),
      keysFromTerminal_(isatty(STDIN_FILENO) == 1) {
  EnterKeyMode();
}

TerminalConsole::~TerminalConsole() {
  std::fflush(stdout);
  LeaveKeyMode();
}

void TerminalConsole::ClearScreen() {
  if (screen_) Write("\x1b[2J\x1b[H");
}

void TerminalConsole::MoveCursor(int column, int row) {
  if (!screen_) return;
  std::string sequence = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  Write(sequence);
}

void TerminalConsole::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void TerminalConsole::Flush() { std::fflush(stdout); }

bool TerminalConsole::KeyPressed() {
  if (pendingKey_ >= 0) return true;
  if (inputEnded_) return false;
  // Asked at every poll: a job brought to the foreground (fg) gets its keys.
  if (keysFromTerminal_ && !InForegroundTerminal()) return false;
  struct pollfd input {STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0) return false;
  if ((input.revents & (POLLIN | POLLHUP)) == 0) {
    inputEnded_ = true;  // closed or invalid standard input: no keys, ever
    return false;
  }
  unsigned char key = 0;
  const ssize_t got = read(STDIN_FILENO, &key, 1);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (got != 1) {
    inputEnded_ = true;
    return false;
  }
  pendingKey_ = key;
  return true;
}

char TerminalConsole::ReadKey() {
  if (!KeyPressed()) return 0;
  const int key = pendingKey_;
  pendingKey_ = -1;
  return static_cast<char>(key);
}
