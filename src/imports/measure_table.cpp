#include "imports/measure_table.hpp"

#include <algorithm>
#include <array>

#include "imports/imported_measures.hpp"
#include "text/csv_records.hpp"
#include "text/shown_text.hpp"
#include "text/text_lines.hpp"
#include "observations/byte_order_mark.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

constexpr const char* kLayoutHint = "are the columns in the order the header (or --columns) gives?";

struct Row {
  long line = 0;
  std::vector<std::string> fields;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(std::string_view s) {
  std::size_t first = 0, last = s.size();
  while (first < last && IsSpace(s[first])) ++first;
  while (last > first && IsSpace(s[last - 1])) --last;
  return std::string(s.substr(first, last - first));
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool IsMissing(const std::string& field) {
  const std::string f = Lower(field);
  return f.empty() || f == "." || f == "-" || f == "na" || f == "n/a" || f == "nan";
}

bool IsNumber(const std::string& field) {
  Extended value = 0;
  return ParseDecimalReal(field, &value);
}

// The lines of the file with their numbers, without comments and blank lines.
std::vector<std::pair<long, std::string_view>> ContentLines(std::string_view bytes) {
  std::vector<std::pair<long, std::string_view>> lines;
  long number = 0;
  for (const std::string_view line : TextLines(bytes)) {
    ++number;
    const std::string trimmed = Trimmed(line);
    if (!trimmed.empty() && trimmed[0] != '#') lines.emplace_back(number, line);
  }
  return lines;
}

std::vector<std::string> BlankFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsSpace(line[pos])) ++pos;
    if (pos >= line.size()) return fields;
    std::size_t end = pos;
    while (end < line.size() && !IsSpace(line[end])) ++end;
    fields.emplace_back(line.substr(pos, end - pos));
    pos = end;
  }
}

// The rows kept at most: a header, the most measure lines, and one more
// that tells there are more.
constexpr std::size_t kMostRows = kMostImportedLines + 2;

// The rows of the table, without blank lines and comments: CSV when the
// first of its lines holds a comma. At most kMostRows.
std::vector<Row> RowsOf(const std::string& name, std::string_view bytes) {
  const auto lines = ContentLines(bytes);
  std::vector<Row> rows;
  if (lines.empty()) return rows;
  if (lines.front().second.find(',') == std::string_view::npos) {
    for (const auto& [number, line] : lines) {
      if (rows.size() >= kMostRows) break;
      rows.push_back({number, BlankFields(line)});
    }
    return rows;
  }
  // Comment lines emptied (their line ends kept, so that lines keep their
  // numbers): a quote in a comment is no field's.
  std::string text(bytes);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    if (Trimmed(std::string_view(text).substr(start, end - start)).rfind('#', 0) == 0)
      std::fill(text.begin() + static_cast<long>(start), text.begin() + static_cast<long>(end),
                ' ');
    start = end + 1;
  }
  // Blank and comment lines are records too: a header and the most lines,
  // and as many of those again, are read at most.
  const auto most = static_cast<std::size_t>(2 * (kMostImportedLines + 1));
  std::vector<CsvRecord> records = ReadCsvRecords(name, text, true, most + 1);
  for (CsvRecord& record : records) {
    if (record.fields.size() == 1 && record.fields[0].empty()) continue;
    if (rows.size() >= kMostRows) break;
    rows.push_back({record.line, std::move(record.fields)});
  }
  if (records.size() > most && rows.size() < kMostRows)
    StopOnTooManyImportedLines(name, records.back().line);
  return rows;
}

// A line with a field that is neither a number nor missing.
bool IsHeader(const std::vector<std::string>& fields) {
  return std::any_of(fields.begin(), fields.end(),
                     [](const std::string& f) { return !IsMissing(f) && !IsNumber(f); });
}

// "rho (arcsec)": the name "rho" and the unit "arcsec".
std::pair<std::string, std::string> NameAndUnit(const std::string& header) {
  const std::size_t open = header.find_first_of("([");
  if (open == std::string::npos) return {Lower(Trimmed(header)), ""};
  const std::size_t close = header.find_first_of(")]", open);
  const std::string unit =
      header.substr(open + 1, (close == std::string::npos ? header.size() : close) - open - 1);
  return {Lower(Trimmed(header.substr(0, open))), Lower(Trimmed(unit))};
}

std::vector<TableColumn> ColumnsOfHeader(const std::string& file, long number,
                                         const std::vector<std::string>& header) {
  std::vector<TableColumn> columns;
  for (const std::string& field : header) {
    const auto [name, unit] = NameAndUnit(field);
    const TableColumn column = TableColumnOfName(name).value_or(TableColumn::kOther);
    columns.push_back(column);
    if (column == TableColumn::kRho && unit == "mas")
      StopOnDataLine(file, number,
                 "the separations are in milliarcseconds (" + ShownText(field) +
                     "), where arcseconds are expected; convert them");
  }
  return columns;
}

// Where epoch, theta and rho stand among the fields.
std::array<std::size_t, 3> PlacesOf(const std::string& file, long number,
                                    const std::vector<TableColumn>& columns) {
  static constexpr std::array<const char*, 3> kNames = {"epoch", "theta", "rho"};
  static constexpr std::array<TableColumn, 3> kWanted = {TableColumn::kEpoch, TableColumn::kTheta,
                                                         TableColumn::kRho};
  std::array<std::size_t, 3> places{};
  for (std::size_t k = 0; k < 3; ++k) {
    const auto n = std::count(columns.begin(), columns.end(), kWanted[k]);
    if (n != 1)
      StopOnDataLine(file, number,
                 std::string(n == 0 ? "no column of " : "more than one column of ") + kNames[k] +
                     " among the columns named (epoch, theta and rho are needed, each once)");
    places[k] = static_cast<std::size_t>(std::find(columns.begin(), columns.end(), kWanted[k]) -
                                         columns.begin());
  }
  return places;
}

}  // namespace

std::optional<TableColumn> TableColumnOfName(std::string_view name) {
  const std::string n = Lower(std::string(name));
  if (n == "epoch" || n == "year" || n == "date") return TableColumn::kEpoch;
  if (n == "theta" || n == "pa") return TableColumn::kTheta;
  if (n == "rho" || n == "sep" || n == "separation") return TableColumn::kRho;
  if (n == "-") return TableColumn::kOther;
  return std::nullopt;
}

MeasureImport ParseMeasureTable(const std::string& name, std::string_view bytes,
                                const std::optional<std::vector<TableColumn>>& columns,
                                bool widePair) {
  MeasureImport result;
  result.source = name;
  // Spreadsheets start the CSV files they save with a UTF-8 byte-order mark.
  if (StartsWithByteOrderMark(bytes)) bytes.remove_prefix(3);
  const std::vector<Row> rows = RowsOf(name, bytes);
  if (rows.empty())
    StopRun(RunErrorCode::kDataError,
            name + ": no rows of measures (only blank lines and comments)");

  // Without columns given the first line must be a header; with them it is
  // one only when a field of epoch, theta or rho holds text, so that a first
  // row with a reference code in another column is not taken for a header.
  const std::vector<std::string>& top = rows.front().fields;
  if (!columns && !IsHeader(top))
    StopOnDataLine(name, rows.front().line,
               "no header line names the columns; name them with --columns (e.g. "
               "--columns epoch,theta,rho)");
  const std::vector<TableColumn> named =
      columns ? *columns : ColumnsOfHeader(name, rows.front().line, top);
  const std::array<std::size_t, 3> places = PlacesOf(name, rows.front().line, named);
  bool header = !columns;
  for (std::size_t place : places)
    header = header || (place < top.size() && !IsMissing(top[place]) && !IsNumber(top[place]));
  const std::size_t first = header ? 1 : 0;
  const std::size_t needed = *std::max_element(places.begin(), places.end()) + 1;

  for (std::size_t k = first; k < rows.size(); ++k) {
    const long number = rows[k].line;
    const std::vector<std::string>& fields = rows[k].fields;
    if (k - first >= static_cast<std::size_t>(kMostImportedLines))
      StopOnTooManyImportedLines(name, number);
    ++result.linesRead;
    if (fields.size() < needed)
      StopOnDataLine(name, number,
                 std::to_string(fields.size()) + " field" + (fields.size() == 1 ? "" : "s") +
                     ", where the columns named need " + std::to_string(needed) +
                     " (a missing value is written \".\")");
    const std::string& epoch = fields[places[0]];
    const std::string& theta = fields[places[1]];
    const std::string& rho = fields[places[2]];
    const bool noTheta = IsMissing(theta), noRho = IsMissing(rho);
    if (IsMissing(epoch) || noTheta || noRho) {
      const SkipReason reason = IsMissing(epoch)   ? SkipReason::kNoEpoch
                                : noTheta && noRho ? SkipReason::kNoPosition
                                : noTheta          ? SkipReason::kNoTheta
                                                   : SkipReason::kNoRho;
      result.skipped.push_back({number, reason, ""});
      continue;
    }
    StopBeyondWhatARunReads(result, number);
    result.used.push_back(MakeImportedMeasure(name, number, epoch, theta, rho, kLayoutHint));
  }
  StopUnlessMeasuresUsed(result);
  StopOnMilliarcseconds(result, widePair);
  return result;
}
