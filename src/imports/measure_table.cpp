#include "imports/measure_table.hpp"

#include <algorithm>
#include <array>

#include "imports/imported_measures.hpp"
#include "text/csv_records.hpp"
#include "text/shown_text.hpp"
#include "text/text_lines.hpp"
#include "observations/byte_order_mark.hpp"
#include "observations/observation_reader.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

constexpr const char* kLayoutHint = "are the columns in the order the header (or --columns) gives?";

struct Row {
  long line = 0;
  std::vector<std::string> fields;
};

// The names of each column, as TableColumnOfName takes them.
struct ColumnNames {
  TableColumn column;
  const char* what;
  std::vector<const char*> names;
};
const std::array<ColumnNames, 5>& KnownNames() {
  static const std::array<ColumnNames, 5> kNames = {{
      {TableColumn::kEpoch, "epoch", {"epoch", "year", "date", "by", "jy", "besselian year"}},
      {TableColumn::kTheta, "theta", {"theta", "pa", "p.a.", "position angle"}},
      {TableColumn::kRho, "rho", {"rho", "sep", "sep.", "separation"}},
      {TableColumn::kSigma, "sigma", {"sigma", "error", "err"}},
      {TableColumn::kReference, "reference", {"reference", "ref", "ref."}},
  }};
  return kNames;
}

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

// Fields separated by blanks and tabs, up to a remark ("#...").
std::vector<std::string> BlankFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsSpace(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] == '#') return fields;
    std::size_t end = pos;
    while (end < line.size() && !IsSpace(line[end])) ++end;
    fields.emplace_back(line.substr(pos, end - pos));
    pos = end;
  }
}

// The rows kept at most: a header, the most measure lines, and one more
// that tells there are more.
constexpr std::size_t kMostRows = kMostImportedLines + 2;

// Fields separated by tabs, each without the blanks around it.
std::vector<std::string> TabFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (true) {
    const std::size_t end = std::min(line.find('\t', pos), line.size());
    fields.push_back(Trimmed(line.substr(pos, end - pos)));
    if (end >= line.size()) return fields;
    pos = end + 1;
  }
}

// The rows of the table, without blank lines and comments, separated as
// the first of its lines says. At most kMostRows.
std::vector<Row> RowsOf(const std::string& name, std::string_view bytes) {
  const auto lines = ContentLines(bytes);
  std::vector<Row> rows;
  if (lines.empty()) return rows;
  const std::string_view top = lines.front().second;
  const char separator = top.find(';') != std::string_view::npos   ? ';'
                         : top.find(',') != std::string_view::npos ? ','
                                                                   : '\0';
  if (separator == '\0') {
    // Tabs separate the fields when they split the first line into the
    // three columns a table needs at least; else they count as blanks.
    const bool tabs = TabFields(top).size() >= 3;
    for (const auto& [number, line] : lines) {
      if (rows.size() >= kMostRows) break;
      rows.push_back({number, tabs ? TabFields(line) : BlankFields(line)});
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
  std::vector<CsvRecord> records = ReadCsvRecords(name, text, true, separator, most + 1);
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

// What a table's columns hold, and the units its header gives.
struct TableLayout {
  std::vector<TableColumn> columns;
  std::optional<SeparationUnit> rhoUnit;  // from the header
  std::optional<SeparationUnit> sigmaUnit;
  std::vector<std::string> seen;  // the header's names, for messages
};

std::optional<SeparationUnit> UnitOfName(const std::string& file, long number,
                                         const std::string& field, const std::string& unit) {
  if (unit.empty()) return std::nullopt;
  if (unit == "mas") return SeparationUnit::kMilliarcsec;
  if (unit == "arcsec" || unit == "\"" || unit == "as" || unit == "asec")
    return SeparationUnit::kArcsec;
  StopOnDataLine(file, number,
                 "the unit of " + ShownText(field) + " is neither arcsec nor mas");
}

TableLayout LayoutOfHeader(const std::string& file, long number,
                           const std::vector<std::string>& header,
                           const MeasureTableOptions& options) {
  TableLayout layout;
  for (const std::string& field : header) {
    const auto [name, unit] = NameAndUnit(field);
    TableColumn column = TableColumnOfName(name).value_or(TableColumn::kOther);
    if (options.sigmaColumn && Lower(*options.sigmaColumn) == name) column = TableColumn::kSigma;
    if (options.referenceColumn && Lower(*options.referenceColumn) == name)
      column = TableColumn::kReference;
    layout.columns.push_back(column);
    layout.seen.push_back(Trimmed(field));
    if (column == TableColumn::kRho) layout.rhoUnit = UnitOfName(file, number, field, unit);
    if (column == TableColumn::kSigma) layout.sigmaUnit = UnitOfName(file, number, field, unit);
  }
  return layout;
}

std::string JoinedSeen(const std::vector<std::string>& seen) {
  std::string text;
  for (const std::string& s : seen) text += (text.empty() ? "" : ", ") + ShownText(s, 40);
  return text;
}

// Where each column stands among the fields; epoch, theta and rho are
// needed, sigma and reference are optional (npos when absent).
struct Places {
  std::size_t epoch = 0, theta = 0, rho = 0;
  std::size_t sigma = std::string::npos, reference = std::string::npos;
};

Places PlacesOf(const std::string& file, long number, const TableLayout& layout,
                const MeasureTableOptions& options) {
  const std::vector<TableColumn>& columns = layout.columns;
  Places places;
  for (const ColumnNames& known : KnownNames()) {
    const auto n = std::count(columns.begin(), columns.end(), known.column);
    const bool needed = known.column == TableColumn::kEpoch ||
                        known.column == TableColumn::kTheta || known.column == TableColumn::kRho;
    if (n > 1)
      StopOnDataLine(file, number,
                     std::string("more than one column of ") + known.what +
                         " among the columns named (each is read from one column)");
    if (n == 0 && needed) {
      std::string text = std::string("no column of ") + known.what + " among the columns named";
      if (!layout.seen.empty()) text += " (" + JoinedSeen(layout.seen) + ")";
      text += "; epoch, theta and rho are needed, each once. A column of " +
              std::string(known.what) + " is named " + AcceptedNames(known.column) +
              " (any case, a unit in brackets after it may follow), or the columns are "
              "named in order with --columns";
      StopOnDataLine(file, number, text);
    }
    if (n == 0) {
      const std::optional<std::string>& asked =
          known.column == TableColumn::kSigma ? options.sigmaColumn : options.referenceColumn;
      if (asked && !layout.seen.empty())
        StopOnDataLine(file, number,
                       "no column named " + ShownText(*asked) + " among the columns (" +
                           JoinedSeen(layout.seen) + ")");
      continue;
    }
    const auto at =
        static_cast<std::size_t>(std::find(columns.begin(), columns.end(), known.column) -
                                 columns.begin());
    switch (known.column) {
      case TableColumn::kEpoch: places.epoch = at; break;
      case TableColumn::kTheta: places.theta = at; break;
      case TableColumn::kRho: places.rho = at; break;
      case TableColumn::kSigma: places.sigma = at; break;
      default: places.reference = at; break;
    }
  }
  return places;
}

// A field that should be a number but holds a decimal comma.
std::string NotANumber(const char* what, const std::string& text) {
  std::string message = std::string(what) + " " + ShownText(text) + " is not a number";
  std::string pointed = text;
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  if (pointed != text && IsNumber(pointed))
    message += " (a decimal comma: numbers are written with a decimal point)";
  return message;
}

SeparationUnit UnitOf(const std::string& file, long number, std::optional<SeparationUnit> header,
                      std::optional<SeparationUnit> asked, const char* what) {
  if (header && asked && *header != *asked)
    StopOnDataLine(file, number,
                   std::string("the header gives ") + what + " in " +
                       (*header == SeparationUnit::kMilliarcsec ? "mas" : "arcsec") +
                       ", --rho-unit says " +
                       (*asked == SeparationUnit::kMilliarcsec ? "mas" : "arcsec"));
  return header ? *header : asked.value_or(SeparationUnit::kArcsec);
}

void ReadSigma(const std::string& file, long number, const std::string& text, SeparationUnit unit,
               ImportedMeasure& m) {
  if (IsMissing(text)) {
    m.sigmaSource = SigmaSource::kUnstated;
    return;
  }
  Extended sigma = 0;
  if (!ParseDecimalReal(text, &sigma)) StopOnDataLine(file, number, NotANumber("sigma", text));
  if (!(sigma > 0) || sigma > kLargestMeasureValue)
    StopOnDataLine(file, number,
                   "sigma " + text +
                       " is not above 0 (a weight is 1/sigma^2; leave the field empty when the "
                       "error is not known)");
  m.sigma = unit == SeparationUnit::kMilliarcsec ? sigma / 1000 : sigma;
  m.sigmaSource = SigmaSource::kStated;
  m.sigmaBasis = "sigma " + text + (unit == SeparationUnit::kMilliarcsec ? " mas" : "");
}

}  // namespace

std::optional<TableColumn> TableColumnOfName(std::string_view name) {
  const std::string n = Lower(Trimmed(name));
  if (n == "-") return TableColumn::kOther;
  for (const ColumnNames& known : KnownNames())
    for (const char* accepted : known.names)
      if (n == accepted) return known.column;
  return std::nullopt;
}

std::string AcceptedNames(TableColumn column) {
  for (const ColumnNames& known : KnownNames()) {
    if (known.column != column) continue;
    std::string text;
    for (std::size_t k = 0; k < known.names.size(); ++k)
      text += std::string(k == 0 ? "" : k + 1 == known.names.size() ? " or " : ", ") +
              known.names[k];
    return text;
  }
  return "-";
}

std::string MilliarcsecondsAsArcseconds(const std::string& text) {
  const std::size_t exponent = text.find_first_of("eE");
  if (exponent != std::string::npos) {
    long power = 0;
    ParseDecimalInteger(text.substr(exponent + 1), &power);
    return text.substr(0, exponent + 1) + std::to_string(power - 3);
  }
  std::string sign;
  std::string digits = text;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    sign = digits.substr(0, 1);
    digits.erase(0, 1);
  }
  std::size_t point = digits.find('.');
  if (point == std::string::npos) point = digits.size();
  std::string whole = digits.substr(0, point);
  const std::string fraction = point < digits.size() ? digits.substr(point + 1) : "";
  if (whole.size() < 4) whole = std::string(4 - whole.size(), '0') + whole;
  std::string shiftedWhole = whole.substr(0, whole.size() - 3);
  shiftedWhole.erase(0, std::min(shiftedWhole.find_first_not_of('0'), shiftedWhole.size() - 1));
  return sign + shiftedWhole + "." + whole.substr(whole.size() - 3) + fraction;
}

MeasureImport ParseMeasureTable(const std::string& name, std::string_view bytes,
                                const MeasureTableOptions& options) {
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
  const long topLine = rows.front().line;
  if (!options.columns && !IsHeader(top))
    StopOnDataLine(name, topLine,
                   "no header line names the columns; name them with --columns (e.g. "
                   "--columns epoch,theta,rho)");
  TableLayout layout;
  if (options.columns)
    layout.columns = *options.columns;
  else
    layout = LayoutOfHeader(name, topLine, top, options);
  const Places places = PlacesOf(name, topLine, layout, options);
  bool header = !options.columns;
  for (std::size_t place : {places.epoch, places.theta, places.rho})
    header = header || (place < top.size() && !IsMissing(top[place]) && !IsNumber(top[place]));
  const std::size_t first = header ? 1 : 0;
  const std::size_t needed = std::max({places.epoch, places.theta, places.rho}) + 1;
  const std::size_t named = layout.columns.size();
  const SeparationUnit rhoUnit = UnitOf(name, topLine, layout.rhoUnit, options.rhoUnit, "rho");
  const SeparationUnit sigmaUnit =
      layout.sigmaUnit ? *layout.sigmaUnit : rhoUnit;  // an error is in its value's unit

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
    // Empty fields after the last column (a trailing separator) hold nothing.
    const bool extra =
        std::any_of(fields.begin() + static_cast<long>(std::min(named, fields.size())),
                    fields.end(), [](const std::string& f) { return !f.empty(); });
    if (extra)
      StopOnDataLine(name, number,
                     std::to_string(fields.size()) + " fields, where " +
                         (options.columns ? "--columns names " : "the header names ") +
                         std::to_string(named) +
                         " columns: a decimal comma (2000,1 for 2000.1) splits a number in two, "
                         "so the row is not read; write decimal points (or name every column)");
    const std::string& epoch = fields[places.epoch];
    const std::string& theta = fields[places.theta];
    const std::string& rho = fields[places.rho];
    const bool noTheta = IsMissing(theta), noRho = IsMissing(rho);
    if (IsMissing(epoch) || noTheta || noRho) {
      const SkipReason reason = IsMissing(epoch)   ? SkipReason::kNoEpoch
                                : noTheta && noRho ? SkipReason::kNoPosition
                                : noTheta          ? SkipReason::kNoTheta
                                                   : SkipReason::kNoRho;
      result.skipped.push_back({number, reason, ""});
      continue;
    }
    const std::pair<const char*, const std::string*> numbers[] = {
        {"the epoch", &epoch}, {"theta", &theta}, {"rho", &rho}};
    for (const auto& [what, text] : numbers)
      if (!IsNumber(*text)) StopOnDataLine(name, number, NotANumber(what, *text));
    ImportedMeasure m = MakeImportedMeasure(
        name, number, epoch, theta,
        rhoUnit == SeparationUnit::kMilliarcsec ? MilliarcsecondsAsArcseconds(rho) : rho,
        kLayoutHint);
    if (places.sigma != std::string::npos)
      ReadSigma(name, number, places.sigma < fields.size() ? fields[places.sigma] : "", sigmaUnit,
                m);
    if (places.reference != std::string::npos && places.reference < fields.size() &&
        !IsMissing(fields[places.reference]))
      m.reference = fields[places.reference];
    StopBeyondWhatARunReads(result, number);
    result.used.push_back(std::move(m));
  }
  StopUnlessMeasuresUsed(result);
  StopOnMilliarcseconds(result, options.widePair);
  return result;
}
