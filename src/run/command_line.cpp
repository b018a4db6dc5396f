/*
 * Settles whether a run should start at all: an empty optional lets the caller go on, a number is
 * the exit status to end with. Help and version requests go to standard output with status 0;
 * everything else is echoed back on standard error ahead of the same usage text.
 */
#include "run/command_line.hpp"

#include <string>
#include <string_view>

#include "platform/run_error.hpp"
#include "platform/standard_streams.hpp"

#ifndef ORBIT_VERSION
// Used when the build defines no version; a definition must be a string, as it is appended to a
// std::string.
#define ORBIT_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: orbit\n"
    "Computes the orbit of a visual double star from the measures in input.txt\n"
    "of the current directory and writes the report to output.txt there.\n"
    "\n"
    "  input.txt             one measure a line: epoch (years), position angle\n"
    "                        (degrees), separation (arcsec), optionally a\n"
    "                        reference code; a line starting with # is a\n"
    "                        comment; rewritten in place first (CR LF line ends)\n"
    "  vesa3.res, ref10.res  weight tables, optional\n"
    "  output.txt            the report, replaced when the run completes\n"
    "\n"
    "The program takes no arguments and asks nothing; while it runs, the key\n"
    "\"a\" ends it. orbit-tools does the rest: it checks an input.txt before a\n"
    "run and works on a finished one (orbit-tools --help).\n"
    "Manual: man orbit; the files, the report and the exit statuses in\n"
    "docs/ of the sources (installed in share/doc/orbit/).\n"
    "\n"
    "  -h, --help  show this text\n"
    "  --version   show the version";

}  // namespace

const char* UsageText() { return kUsage; }

std::optional<int> AnswerCommandLine(int argc, const char* const* argv) {
  // Also covers an argc of 0, so argv[1] below is read only when it exists.
  if (argc <= 1) return std::nullopt;
  const std::string_view first = argv[1];
  // The count must match too: "--help x" falls through to the complaint.
  if (argc == 2 && (first == "-h" || first == "--help")) {
    WriteToStandardOutput(kUsage);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    WriteToStandardOutput(std::string("orbit ") + ORBIT_VERSION);
    return 0;
  }
  // For "orbit a b" this builds "orbit: takes no arguments (given: a b)".
  std::string complaint = "orbit: takes no arguments (given:";
  for (int i = 1; i < argc; ++i) {
    complaint += ' ';
    complaint += argv[i];
  }
  complaint += ")\n";
  WriteToStandardError(complaint + kUsage);
  return static_cast<int>(RunErrorCode::kUsageError);
}
