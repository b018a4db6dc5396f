/*
 * Redraws one line on standard error in place. The constructor decides once whether to draw at
 * all; Show builds the whole line through Text and writes it only if it differs from shown_, whose
 * length tells the destructor how many characters to blank.
 */
#include "platform/progress_line.hpp"

#include <unistd.h>

#include <cstdio>

namespace {

void WriteError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

ProgressLine::ProgressLine(std::string label) : label_(std::move(label)) {
  active_ = isatty(STDERR_FILENO) == 1 && tcgetpgrp(STDERR_FILENO) == getpgrp();
}

ProgressLine::~ProgressLine() {
  if (!active_ || shown_.empty()) return;
  std::string erase = "\r";
  erase.append(shown_.size(), ' ');
  erase += '\r';
  WriteError(erase);
}

void ProgressLine::Show(long done, long total) {
  if (!active_ || total <= 0) return;
  const std::string text = Text(label_, done, total);
  if (text == shown_) return;
  std::string line = "\r";
  line += text;
  WriteError(line);
  shown_ = text;
}

std::string ProgressLine::Text(const std::string& label, long done, long total) {
  if (done < 0) done = 0;
  if (done > total) done = total;
  // Division rounds down, so the bar fills only when done reaches total: 250 of 1000 gives 7 of 30
  // places.
  const long filled = done * kBarWidth / total;
  const long percent = done * 100 / total;
  std::string text = label;
  text += " [";
  text.append(static_cast<std::size_t>(filled), '#');
  text.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  text += "] ";
  const std::string p = std::to_string(percent);
  // With total above 0, the clamped percent has at most 3 digits, so this count cannot wrap.
  text.append(3 - p.size(), ' ');
  text += p;
  text += "% ";
  text += std::to_string(done);
  text += '/';
  text += std::to_string(total);
  return text;
}
