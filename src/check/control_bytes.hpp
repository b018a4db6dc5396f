#pragma once

#include <string>
#include <string_view>
#include <vector>

// Control bytes inside the lines of an observation text: a run reads each
// as a blank between numbers, so that one inside a number (a NUL in
// "1.3\0 503") splits it and silently changes the measure.

// The control bytes of one line.
struct LineControlBytes {
  long line = 0;   // from 1
  long count = 0;  // how many the line holds
  // The first five, then "..." when there are more: "\x00 at column 4,
  // \x1B at column 9".
  std::string shown;
};

// The lines of `text` that hold a control byte: any byte below 32 but a
// tab, a carriage return and a line feed (which end lines).
//   text      as the normaliser leaves it (a line ends at a carriage
//             return, with a line feed after it belonging to the line end)
//   lastLine  the last line looked at (the lines a check reads)
// Returns one entry per such line, in order; columns count bytes from 1.
std::vector<LineControlBytes> ControlBytesInLines(std::string_view text, long lastLine);
