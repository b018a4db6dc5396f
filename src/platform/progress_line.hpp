#pragma once

#include <string>

// A progress bar on one line of standard error, for the person at the
// terminal: shown only when standard error is a terminal and the process
// is in the terminal's foreground (a background job or a redirection to a
// file or a pipe shows nothing). It is redrawn in place with a carriage
// return (no escape codes, so TERM does not matter) and erased when the
// object goes, leaving the terminal as it was.
class ProgressLine {
 public:
  explicit ProgressLine(std::string label);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Draws `done` of `total` (total > 0) when that changes what is shown.
  void Show(long done, long total);
  bool active() const { return active_; }

  // The text of the line: "LABEL [#####...............]  25% 250/1000",
  // a bar of kBarWidth places.
  static std::string Text(const std::string& label, long done, long total);
  static constexpr int kBarWidth = 30;

 private:
  std::string label_;
  bool active_ = false;
  std::string shown_;
};
