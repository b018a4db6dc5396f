/*
 * Collects rows of cells and lays them out as aligned text. AddRow brings each row to the number
 * of columns, and Render relies on that when it indexes widths and columns by cell. Render first
 * finds the widest text of each column, heading included, then writes the heading and the rows
 * through one line function.
 */
#include "text/text_table.hpp"

#include <algorithm>

#include "platform/run_error.hpp"

namespace {

// Characters of UTF-8 text: every byte but the continuation bytes.
std::size_t Characters(const std::string& s) {
  // Continuation bytes have the top bits 10, so "±" (C2 B1) counts as 1.
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

TextTable::TextTable(std::vector<TextColumn> columns) : columns_(std::move(columns)) {}

void TextTable::AddRow(std::vector<std::string> cells) {
  if (cells.size() > columns_.size()) {
    StopRun(RunErrorCode::kRangeCheckError, "a table row of " + std::to_string(cells.size()) +
                                                " cells in a table of " +
                                                std::to_string(columns_.size()) + " columns");
  }
  cells.resize(columns_.size());
  rows_.push_back(std::move(cells));
}

std::string TextTable::Render() const {
  std::vector<std::size_t> widths;
  for (const TextColumn& c : columns_) widths.push_back(Characters(c.heading));
  for (const auto& row : rows_)
    for (std::size_t k = 0; k < row.size(); ++k)
      widths[k] = std::max(widths[k], Characters(row[k]));

  std::string text;
  auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      // The width is at least this cell's count, so the unsigned subtraction cannot wrap.
      const std::string padding(widths[k] - Characters(cells[k]), ' ');
      if (k > 0) out += "  ";
      out += columns_[k].align == ColumnAlign::kRight ? padding + cells[k] : cells[k] + padding;
    }
    // For a line of blanks only, npos + 1 is 0 and the whole line is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    text += out;
    text += '\n';
  };
  std::vector<std::string> headings;
  for (const TextColumn& c : columns_) headings.push_back(c.heading);
  line(headings);
  for (const auto& row : rows_) line(row);
  return text;
}
