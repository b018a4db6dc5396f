#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated values (RFC 4180) as the readers of tables take them.

struct CsvRecord {
  long line = 0;  // the line the record starts on, from 1
  std::vector<std::string> fields;
};

// The records of a text.
//   name        the file's name, used in messages
//   bytes       the text; records end with LF, CR LF or CR
//   trimBlanks  whether blanks and tabs around a field (outside its quotes)
//               are dropped
//   separator   between fields: ',' (or ';' as spreadsheets write it where
//               the comma is the decimal mark)
// Returns one record per line, a quoted field running over line ends
// included: fields separated by commas, a field in double quotes holding
// commas, line ends and "" for a quote; a line of nothing gives a record of
// one empty field. A quote that does not end, and text between a closing
// quote and the next comma, stop the run with the data error naming the
// file and the line.
//   mostRecords  the records read at most; the rest of the text is not
//                looked at (so that what is kept is bounded)
std::vector<CsvRecord> ReadCsvRecords(const std::string& name, std::string_view bytes,
                                      bool trimBlanks, char separator = ',',
                                      std::size_t mostRecords = SIZE_MAX);
