#pragma once

#include <string_view>

// Lines for the person who started the program, apart from the console's
// search display: usage texts on standard output, notices and warnings on
// standard error. Each adds the line end.

void WriteToStandardOutput(std::string_view line);
// Standard output is flushed first, so that the two appear in order.
void WriteToStandardError(std::string_view line);
