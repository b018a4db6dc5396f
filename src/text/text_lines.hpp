#pragma once

#include <string_view>
#include <vector>

// The lines of a text file held in memory, each without its line end (a line
// feed, a carriage return with a line feed, or a lone carriage return, as
// the files of other systems and spreadsheets end their lines).
//   bytes  the file's contents
// Returns the lines in order (line n is element n - 1); a final line end
// starts no further line, so an empty text has none.
std::vector<std::string_view> TextLines(std::string_view bytes);

// The fields of a line separated by blanks and tabs (runs of them count as
// one; blanks at either end start no field).
std::vector<std::string_view> BlankSeparatedFields(std::string_view line);
