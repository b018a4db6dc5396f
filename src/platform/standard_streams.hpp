#pragma once

#include <string_view>

// Standard output and standard error of the programs, apart from the
// console's search display.

// Lines for the person who started the program: usage texts on standard
// output, notices and warnings on standard error. Each adds the line end.
void WriteToStandardOutput(std::string_view line);
// Standard output is flushed first, so that the two appear in order.
void WriteToStandardError(std::string_view line);

// The data of the companion commands (their messages go to standard error
// through the run's one error path). Writes the bytes as they are; a
// failure (a full disk behind a redirection, say) stops the run with the
// disk write error, so that a truncated result never ends with status 0.
void WriteStandardOutput(std::string_view text);

// Flushes standard output; a failure stops the run as above.
void FlushStandardOutput();
