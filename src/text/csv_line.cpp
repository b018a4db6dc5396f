/*
 * Builds output lines field by field: CsvLine converts each text to UTF-8 first and quotes it
 * last. It does not add the spreadsheet mark, so SpreadsheetText has to be applied to a field
 * before it is passed in.
 */
#include "text/csv_line.hpp"

#include <string_view>

#include "text/output_text.hpp"
#include "text/utf8_text.hpp"

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // The extra quote goes in front of the original: a"b comes out as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) line += ',';
    line += CsvField(OutputText(AsUtf8(fields[k])));
  }
  return line + "\n";
}

std::string SpreadsheetText(const std::string& text) {
  if (text.empty() || std::string_view("=+-@\t\r'").find(text[0]) == std::string_view::npos)
    return text;
  return "'" + text;
}

std::string UnmarkedSpreadsheetText(const std::string& field) {
  if (!field.empty() && field[0] == '\'') return field.substr(1);
  return field;
}
