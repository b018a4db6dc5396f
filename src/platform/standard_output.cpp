/*
 * Sends result data to standard output through the C stream and stops the run on a short write or
 * a failed flush.
 */
#include "platform/standard_output.hpp"

#include <cerrno>
#include <cstdio>

#include "platform/byte_file.hpp"

void WriteStandardOutput(std::string_view text) {
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
    StopOnFileError(errno, true, "standard output", "writing");
}

void FlushStandardOutput() {
  if (std::fflush(stdout) != 0) StopOnFileError(errno, true, "standard output", "writing");
}
