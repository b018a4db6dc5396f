#pragma once

#include <string>
#include <vector>

// A table of text for the plain-text output of the subcommands: a heading
// line, then one line per row, the columns aligned and separated by two
// blanks, no blank at the end of a line.

enum class ColumnAlign {
  kLeft,   // names, codes
  kRight,  // numbers, so that their decimal points line up at equal decimals
};

struct TextColumn {
  std::string heading;
  ColumnAlign align = ColumnAlign::kRight;
};

class TextTable {
 public:
  explicit TextTable(std::vector<TextColumn> columns);

  // Adds a row; a row with fewer cells than columns is filled with empty
  // cells, one with more stops the run with the range check error.
  void AddRow(std::vector<std::string> cells);

  // The table, each line ending with a line feed. Widths count UTF-8
  // characters, not bytes, so that "±" or "σ" takes one place.
  std::string Render() const;

 private:
  std::vector<TextColumn> columns_;
  std::vector<std::vector<std::string>> rows_;
};
