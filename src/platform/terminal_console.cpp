#include "platform/terminal_console.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

namespace {

// Settings of the terminal on standard input as the run found them; read by
// the signal handler, so kept in plain static storage.
struct termios savedTerminal;
volatile std::sig_atomic_t terminalChanged = 0;

constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[3];

void RestoreTerminal() {
  if (terminalChanged) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    terminalChanged = 0;
  }
}

// Puts the terminal back and lets the signal take its usual effect.
extern "C" void RestoreTerminalOnSignal(int signal) {
  RestoreTerminal();
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  sigaction(signal, &usual, nullptr);
  raise(signal);
}

void EnterKeyMode() {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
  struct sigaction handler {};
  handler.sa_handler = RestoreTerminalOnSignal;
  sigemptyset(&handler.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kRestoringSignals[i], &handler, &previousActions[i]);

  struct termios keys = savedTerminal;
  // Keys arrive one at a time and are not echoed; Ctrl-C still interrupts.
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  terminalChanged = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) != 0) terminalChanged = 0;
}

void LeaveKeyMode() {
  if (!isatty(STDIN_FILENO)) return;
  RestoreTerminal();
  for (int i = 0; i < 3; ++i) sigaction(kRestoringSignals[i], &previousActions[i], nullptr);
}

}  // namespace

TerminalConsole::TerminalConsole() : screen_(isatty(STDOUT_FILENO) == 1) { EnterKeyMode(); }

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
