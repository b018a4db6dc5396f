#pragma once

#include <deque>
#include <string>

#include "platform/console.hpp"

// A console for tests: keeps everything written, counts screen clears and
// cursor moves, and hands out keys queued by the test.
class RecordingConsole final : public Console {
 public:
  explicit RecordingConsole(bool screen = false) : screen_(screen) {}

  void ClearScreen() override { ++clears; }
  void MoveCursor(int column, int row) override {
    ++cursorMoves;
    lastColumn = column;
    lastRow = row;
  }
  void Write(std::string_view text) override { written.append(text); }
  void Flush() override {}
  bool KeyPressed() override {
    ++keyPolls;
    return !keys.empty();
  }
  char ReadKey() override {
    if (keys.empty()) return 0;
    const char key = keys.front();
    keys.pop_front();
    return key;
  }
  bool IsScreen() const override { return screen_; }

  std::string written;
  std::deque<char> keys;
  int clears = 0;
  int cursorMoves = 0;
  int keyPolls = 0;
  int lastColumn = 0;
  int lastRow = 0;

 private:
  bool screen_;
};
