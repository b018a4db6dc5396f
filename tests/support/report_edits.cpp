/*
 * Rebuilds the report from slices, so untouched text stays identical byte for byte.
 */
#include "support/report_edits.hpp"

#include "platform/number_format.hpp"

std::string WithMeasuresExcluded(const std::string& report, int kept) {
  std::size_t start = report.find('\n', report.find("    Ep ")) + 1;
  for (int k = 0; k < kept; ++k) start = report.find('\n', start) + 1;
  // The line "excluded:" after the empty line that ends the table.
  const std::string heading = "excluded:\n";
  const std::size_t end = report.find("\n" + heading) + 1;
  std::string edited = report.substr(0, start);
  edited += '\n';
  edited += heading;
  // The character at end - 1 is the empty line that closed the table; the loop stops there because
  // one was already written above the heading.
  for (std::size_t at = start; at < end - 1;) {
    const std::size_t eol = report.find('\n', at);
    edited += report.substr(at, eol - at);
    edited += " -------- ";
    edited += FormatFixed(1, 12, 7);
    edited += '\n';
    at = eol + 1;
  }
  edited += report.substr(end + heading.size());
  return edited;
}
