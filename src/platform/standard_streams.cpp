/*
 * Writes through the C library's buffered streams, as whole lines for a reader or as unchanged
 * bytes for data.
 */
#include "platform/standard_streams.hpp"

#include <cerrno>
#include <cstdio>

#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"

void WriteToStandardOutput(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void WriteToStandardError(std::string_view line) {
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void WriteStandardOutput(std::string_view text) {
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
    StopOnFileError(errno, true, "standard output", "writing");
}

// Buffered bytes may fail only when they leave the buffer, so data written by WriteStandardOutput
// needs this call before success is reported.
void FlushStandardOutput() {
  if (std::fflush(stdout) != 0) StopOnFileError(errno, true, "standard output", "writing");
}
