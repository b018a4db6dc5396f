/*
 * Splits a text into records in one forward pass, with a position and a line counter that advance
 * together. The outer loop makes one record per turn and the inner loop one field, choosing the
 * quoted or the plain form by the field's first character. Malformed quoting ends the run through
 * StopOnDataLine, so no partial result is returned.
 */
#include "text/csv_records.hpp"

#include "platform/run_error.hpp"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The length of the line end at `pos` (CR LF, CR or LF), 0 for none.
std::size_t LineEndAt(std::string_view bytes, std::size_t pos) {
  if (pos >= bytes.size()) return 0;
  if (bytes[pos] == '\r') return pos + 1 < bytes.size() && bytes[pos + 1] == '\n' ? 2 : 1;
  return bytes[pos] == '\n' ? 1 : 0;
}

}  // namespace

std::vector<CsvRecord> ReadCsvRecords(const std::string& name, std::string_view bytes,
                                      bool trimBlanks, char separator, std::size_t mostRecords) {
  std::vector<CsvRecord> records;
  std::size_t pos = 0;
  long line = 1;
  while (pos < bytes.size() && records.size() < mostRecords) {
    CsvRecord record;
    record.line = line;
    while (true) {
      std::string field;
      std::size_t start = pos;
      if (trimBlanks)
        while (pos < bytes.size() && IsSpace(bytes[pos])) ++pos;
      if (pos < bytes.size() && bytes[pos] == '"') {
        // Kept apart because the counter moves on inside the field; an unclosed quote is reported
        // where it opened.
        const long opened = line;
        ++pos;
        while (true) {
          if (pos >= bytes.size()) StopOnDataLine(name, opened, "a quoted field that does not end");
          if (bytes[pos] == '"') {
            if (pos + 1 < bytes.size() && bytes[pos + 1] == '"') {
              field.push_back('"');
              pos += 2;
              continue;
            }
            ++pos;
            break;
          }
          // A line end inside quotes is kept byte for byte, and CR LF counts as one line, so later
          // messages still name the right line.
          if (const std::size_t end = LineEndAt(bytes, pos); end > 0) {
            field.append(bytes.substr(pos, end));
            pos += end;
            ++line;
            continue;
          }
          field.push_back(bytes[pos++]);
        }
        if (trimBlanks)
          while (pos < bytes.size() && IsSpace(bytes[pos])) ++pos;
        if (pos < bytes.size() && bytes[pos] != separator && LineEndAt(bytes, pos) == 0)
          StopOnDataLine(name, line, "text after the closing quote of a field");
      } else {
        // A quote further inside a plain field is an ordinary character: a"b stays a"b.
        pos = start;
        while (pos < bytes.size() && bytes[pos] != separator && LineEndAt(bytes, pos) == 0)
          field.push_back(bytes[pos++]);
        if (trimBlanks) {
          std::size_t first = 0, last = field.size();
          while (first < last && IsSpace(field[first])) ++first;
          while (last > first && IsSpace(field[last - 1])) --last;
          field = field.substr(first, last - first);
        }
      }
      record.fields.push_back(std::move(field));
      // After a separator another field always follows, even at the end of the text: "a," gives
      // "a" and an empty field.
      if (pos < bytes.size() && bytes[pos] == separator) {
        ++pos;
        continue;
      }
      // At the end of the text this adds 0 and the outer loop stops. A final line end starts no
      // further record: "a" and a line feed give one record.
      pos += LineEndAt(bytes, pos);
      ++line;
      break;
    }
    records.push_back(std::move(record));
  }
  return records;
}
