#include "catalogue/catalogue_line.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "pair/pair_info.hpp"
#include "text/shown_text.hpp"
#include "text/text_lines.hpp"
#include "platform/byte_file.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

// Columns of a field, 1-based and inclusive.
struct Columns {
  std::size_t first;
  std::size_t last;
};

// The values a numeric field can hold.
enum class Range {
  kUnsigned,      // any value >= 0 (errors, T)
  kSigned,        // any value (magnitudes)
  kPositive,      // > 0 (P, a)
  kHalfTurn,      // 0 ... 180 degrees (i)
  kFullTurn,      // 0 ... 360 degrees (node, omega)
  kEccentricity,  // 0 <= e < 1
};

// A numeric field: its columns (without a unit flag), the column of the
// ruler's decimal point, and its range.
struct NumberField {
  const char* name;
  Columns columns;
  std::size_t point;
  Range range = Range::kUnsigned;
};

constexpr Columns kPosition{1, 18};
constexpr Columns kWds{20, 29};
constexpr Columns kDiscoverer{31, 44};
constexpr Columns kAds{46, 50};
constexpr Columns kHd{52, 57};
constexpr Columns kHip{59, 64};
constexpr Columns kMagnitude1{66, 72};
constexpr Columns kMagnitude2{73, 79};
constexpr Columns kEquinox{224, 227};
constexpr Columns kLastObservation{229, 232};
constexpr std::size_t kGradeColumn = 234;
constexpr std::size_t kNotesColumn = 236;
constexpr Columns kReference{238, 245};
constexpr Columns kFigureFile{247, 264};

constexpr NumberField kMagnitude1Number{"the first magnitude", {67, 71}, 69, Range::kSigned};
constexpr NumberField kMagnitude2Number{"the second magnitude", {74, 78}, 76, Range::kSigned};
constexpr NumberField kPeriod{"P", {82, 92}, 86, Range::kPositive};
constexpr std::size_t kPeriodFlag = 93;
constexpr NumberField kPeriodError{"the error of P", {95, 104}, 98};
constexpr NumberField kAxis{"a", {106, 114}, 109, Range::kPositive};
constexpr std::size_t kAxisFlag = 115;
constexpr NumberField kAxisError{"the error of a", {117, 124}, 119};
constexpr NumberField kInclination{"i", {126, 133}, 129, Range::kHalfTurn};
constexpr NumberField kInclinationError{"the error of i", {135, 142}, 138};
constexpr NumberField kNode{"the node", {144, 151}, 147, Range::kFullTurn};
constexpr std::size_t kNodeFlag = 152;
constexpr NumberField kNodeError{"the error of the node", {154, 161}, 157};
constexpr NumberField kPeriastron{"T", {163, 174}, 168};
constexpr std::size_t kPeriastronFlag = 175;
constexpr NumberField kPeriastronError{"the error of T", {177, 186}, 180};
constexpr NumberField kEccentricity{"e", {188, 195}, 189, Range::kEccentricity};
constexpr NumberField kEccentricityError{"the error of e", {197, 204}, 198};
constexpr NumberField kOmega{"omega", {206, 213}, 209, Range::kFullTurn};
constexpr NumberField kOmegaError{"the error of omega", {215, 222}, 218};

// The columns between the fields, blank in every line.
constexpr std::array<std::size_t, 27> kSeparators = {19,  30,  45,  51,  58,  65,  80,  81,  94,
                                                     105, 116, 125, 134, 143, 153, 162, 176, 187,
                                                     196, 205, 214, 223, 228, 233, 235, 237, 246};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string ColumnsText(Columns c) {
  return c.first == c.last ? "column " + std::to_string(c.first)
                           : "columns " + std::to_string(c.first) + "-" + std::to_string(c.last);
}

std::string TrimRight(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Why a value lies outside the range of its field, or nullptr when it is
// within; the reader and the writer keep the same ranges.
const char* RangeProblem(Range range, Extended v) {
  switch (range) {
    case Range::kSigned: return nullptr;
    case Range::kUnsigned: return v >= 0 ? nullptr : "must not be negative";
    case Range::kPositive: return v > 0 ? nullptr : "must be above 0";
    case Range::kHalfTurn: return v >= 0 && v <= 180 ? nullptr : "must lie in 0 ... 180 degrees";
    case Range::kFullTurn: return v >= 0 && v <= 360 ? nullptr : "must lie in 0 ... 360 degrees";
    case Range::kEccentricity:
      return v >= 0 && v < 1 ? nullptr : "must lie in 0 ... 1, below 1 (an ellipse)";
  }
  return nullptr;
}

// A number of the catalogue's form: digits with an optional point (at least
// one digit), a minus sign only where `signed` allows it.
bool ParseNumberText(std::string_view text, bool isSigned, CatalogueNumber* number) {
  std::string_view digits = text;
  if (isSigned && !digits.empty() && digits[0] == '-') digits.remove_prefix(1);
  std::size_t count = 0;
  int decimals = 0;
  bool point = false;
  for (char c : digits) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (IsDigit(c)) {
      ++count;
      if (point) ++decimals;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  number->decimals = decimals;
  return ParseDecimalReal(text, &number->value);
}

// The line being read, padded with blanks to the full width, and the way to
// report what is wrong with one of its fields.
class LineReader {
 public:
  LineReader(std::string_view line, const std::string& fileName, long lineNumber)
      : fileName_(fileName), lineNumber_(lineNumber) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (std::size_t k = 0; k < line.size(); ++k) {
      const auto c = static_cast<unsigned char>(line[k]);
      if (c < 32 || c == 127)
        Fail({k + 1, k + 1}, std::string(c == '\t' ? "a tab" : "a control character") +
                                 "; the catalogue's columns are filled with blanks");
    }
    if (line.size() > kCatalogueLineWidth) beyond_ = line.substr(kCatalogueLineWidth);
    text_ = std::string(line.substr(0, std::min(line.size(), kCatalogueLineWidth)));
    text_.resize(kCatalogueLineWidth, ' ');
  }

  std::string_view Field(Columns c) const {
    return std::string_view(text_).substr(c.first - 1, c.last - c.first + 1);
  }
  char At(std::size_t column) const { return text_[column - 1]; }

  [[noreturn]] void Fail(Columns c, const std::string& problem) const {
    StopRun(RunErrorCode::kDataError, fileName_ + ", line " + std::to_string(lineNumber_) + ", " +
                                          ColumnsText(c) + ": " + problem);
  }

  // The blanks between the fields and after the last one, which show that
  // the line stands in the catalogue's columns.
  void ExpectColumnsInPlace() const {
    for (std::size_t column : kSeparators)
      if (At(column) != ' ')
        Fail({column, column}, "expected a blank between two fields, found " +
                                   ShownText(Field({column, column})) +
                                   " (a line shifted against the catalogue's columns?)");
    if (!Trim(beyond_).empty())
      Fail({kCatalogueLineWidth + 1, kCatalogueLineWidth + beyond_.size()},
           "text after the last field of a catalogue line");
  }

  std::optional<CatalogueNumber> Number(const NumberField& field) const {
    return NumberIn(field, Field(field.columns));
  }
  std::optional<CatalogueNumber> NumberIn(const NumberField& field, std::string_view text) const {
    text = Trim(text);
    if (text.empty() || text == ".") return std::nullopt;
    CatalogueNumber number;
    if (!ParseNumberText(text, field.range == Range::kSigned, &number))
      Fail(field.columns, std::string(field.name) + " is not a number: " + ShownText(text));
    if (const char* problem = RangeProblem(field.range, number.value))
      Fail(field.columns, std::string(field.name) + " " + problem + ", not " + ShownText(text));
    // As the catalogue writes it (".5" as "0.5"), the number must fit its
    // columns, so that every orbit read can be written again.
    const std::size_t width = field.columns.last - field.columns.first + 1;
    if (CatalogueNumberText(number).size() > width)
      Fail(field.columns, std::string(field.name) + " " + ShownText(text) + " written as " +
                              CatalogueNumberText(number) + " is wider than its " +
                              std::to_string(width) + " columns");
    return number;
  }

  CatalogueElement Element(const NumberField& value, const NumberField& error) const {
    return {Number(value), Number(error)};
  }

  // A unit flag: one of `letters` (whose units `meanings` names); blank only
  // when the value is not given.
  char Flag(std::size_t column, const char* letters, const char* what, const char* meanings,
            bool valueGiven) const {
    const char c = At(column);
    if (c == ' ' && !valueGiven) return letters[0];
    if (c == ' ' || std::string_view(letters).find(c) == std::string_view::npos)
      Fail({column, column}, std::string("the unit flag of ") + what + " must be one of \"" +
                                 letters + "\" (" + meanings + "), not " +
                                 ShownText(Field({column, column})));
    return c;
  }

  std::optional<long> CatalogueNumberField(Columns c, const char* what) const {
    const std::string_view text = Trim(Field(c));
    if (text.empty()) return std::nullopt;
    long n = 0;
    bool ok =
        std::all_of(text.begin(), text.end(), IsDigit) && ParseDecimalInteger(text, &n) && n > 0;
    if (!ok) Fail(c, std::string(what) + " is a positive whole number, not " + ShownText(text));
    return n;
  }

  std::optional<long> Year(Columns c, const char* what) const {
    const std::string_view text = Trim(Field(c));
    if (text.empty()) return std::nullopt;
    long n = 0;
    if (text.size() != 4 || !std::all_of(text.begin(), text.end(), IsDigit) || text[0] == '0' ||
        !ParseDecimalInteger(text, &n))
      Fail(c, std::string(what) + " is a year of 4 digits, not " + ShownText(text));
    return n;
  }

  CatalogueMagnitude Magnitude(Columns c, const NumberField& number) const {
    CatalogueMagnitude m;
    std::string_view text = Trim(Field(c));
    auto isFlag = [](char f) { return !IsDigit(f) && f != '.' && f != '-' && f != ' '; };
    if (!text.empty() && isFlag(text.front())) {
      m.before = text.front();
      text.remove_prefix(1);
    }
    if (!text.empty() && isFlag(text.back())) {
      m.after = text.back();
      text.remove_suffix(1);
    }
    m.value = NumberIn(number, text);
    return m;
  }

 private:
  const std::string& fileName_;
  long lineNumber_;
  std::string text_;
  std::string_view beyond_;  // the characters after the last column
};

// Two digits of a sexagesimal position, below `limit`.
bool TwoDigits(std::string_view s, int limit, int* value) {
  if (s.size() != 2 || !IsDigit(s[0]) || !IsDigit(s[1])) return false;
  *value = (s[0] - '0') * 10 + (s[1] - '0');
  return *value < limit;
}

// Seconds "ss.s..." with `decimals` decimals, below 60.
bool Seconds(std::string_view s, std::size_t decimals, Extended* value) {
  if (s.size() != 3 + decimals || s[2] != '.') return false;
  for (std::size_t k = 0; k < s.size(); ++k)
    if (k != 2 && !IsDigit(s[k])) return false;
  return ParseDecimalReal(s, value) && *value < 60;
}

bool IsGrade(char c) { return c == ' ' || (c >= '1' && c <= '5') || c == '8' || c == '9'; }

// Printable text (Latin-1 allowed) of at most `width` characters.
bool IsFieldText(std::string_view s, std::size_t width) {
  if (s.size() > width) return false;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) return false;
  }
  return true;
}

// The line being written, blank to its full width.
class LineWriter {
 public:
  LineWriter() : text_(kCatalogueLineWidth, ' ') {}

  [[noreturn]] static void Fail(const std::string& what, const std::string& problem) {
    StopRun(RunErrorCode::kRangeCheckError,
            "a catalogue line cannot hold " + what + ": " + problem);
  }

  // The characters of s from the column on (each within the line).
  void Put(std::size_t column, std::string_view s) {
    for (std::size_t k = 0; k < s.size(); ++k) text_.at(column - 1 + k) = s[k];
  }
  void Put(std::size_t column, char c) { text_.at(column - 1) = c; }
  void PutLeft(Columns c, std::string_view s, const char* what) {
    if (!IsFieldText(s, c.last - c.first + 1))
      Fail(what, ShownText(s) + " is not printable text of at most " +
                     std::to_string(c.last - c.first + 1) + " characters");
    Put(c.first, s);
  }
  void PutRight(Columns c, const std::string& s) { Put(c.last + 1 - s.size(), s); }

  void PutWhole(Columns c, const std::optional<long>& n, const char* what, bool year) {
    if (!n) return;
    const std::string s = std::to_string(*n);
    const bool fits =
        year ? (*n >= 1000 && *n <= 9999) : (*n > 0 && s.size() <= c.last - c.first + 1);
    if (!fits)
      Fail(what, std::to_string(*n) + (year ? " is no year of 4 digits" : " does not fit"));
    PutRight(c, s);
  }

  // A number with its point in the ruler's column, moved the least needed to
  // stay within the field; "." at the point when the value is not given.
  void PutNumber(const NumberField& field, const std::optional<CatalogueNumber>& n) {
    if (!n) {
      Put(field.point, ".");
      return;
    }
    if (!std::isfinite(n->value) || n->decimals < 0)
      Fail(field.name, CatalogueNumberText(*n) + " is not a finite number");
    if (const char* problem = RangeProblem(field.range, n->value))
      Fail(field.name, CatalogueNumberText(*n) + " " + problem);
    const std::string s = CatalogueNumberText(*n);
    const std::size_t width = field.columns.last - field.columns.first + 1;
    if (s.size() > width)
      Fail(field.name, s + " is wider than its " + std::to_string(width) + " columns");
    const std::size_t integerPart = s.find('.');
    std::size_t start = field.point > field.columns.first + integerPart ? field.point - integerPart
                                                                        : field.columns.first;
    start = std::min(start, field.columns.last + 1 - s.size());
    Put(start, s);
  }

  void PutElement(const NumberField& value, const NumberField& error,
                  const CatalogueElement& element) {
    PutNumber(value, element.value);
    PutNumber(error, element.error);
  }

  void PutMagnitude(Columns c, const NumberField& number, const CatalogueMagnitude& m) {
    for (char flag : {m.before, m.after})
      if (IsDigit(flag) || flag == '.' || flag == '-' || static_cast<unsigned char>(flag) < 32 ||
          flag == 127)
        Fail(number.name, "the flag " + ShownText(std::string(1, flag)) + " is no flag character");
    Put(c.first, m.before);
    Put(c.last, m.after);
    PutNumber(number, m.value);
  }

  std::string Finish() const { return TrimRight(text_); }

 private:
  std::string text_;
};

}  // namespace

bool ParseCataloguePosition(std::string_view s, Extended* ra, Extended* dec) {
  int hours = 0;
  int raMinutes = 0;
  int degrees = 0;
  int decMinutes = 0;
  Extended raSeconds = 0;
  Extended decSeconds = 0;
  if (s.size() != 18 || (s[9] != '+' && s[9] != '-') || !TwoDigits(s.substr(0, 2), 24, &hours) ||
      !TwoDigits(s.substr(2, 2), 60, &raMinutes) || !Seconds(s.substr(4, 5), 2, &raSeconds) ||
      !TwoDigits(s.substr(10, 2), 91, &degrees) || !TwoDigits(s.substr(12, 2), 60, &decMinutes) ||
      !Seconds(s.substr(14, 4), 1, &decSeconds))
    return false;
  const Extended absDec = degrees + decMinutes / Extended{60} + decSeconds / 3600;
  if (absDec > 90) return false;
  *ra = (hours + raMinutes / Extended{60} + raSeconds / 3600) * 15;
  *dec = s[9] == '-' ? -absDec : absDec;
  return true;
}

std::string CatalogueNumberText(const CatalogueNumber& number) {
  std::string s = FormatFixed(number.value, 0, number.decimals);
  if (number.decimals <= 0) s += '.';
  return s;
}

CatalogueOrbit ParseCatalogueLine(std::string_view line, const std::string& fileName,
                                  long lineNumber) {
  const LineReader r(line, fileName, lineNumber);
  r.ExpectColumnsInPlace();
  CatalogueOrbit o;
  o.source = fileName + ", line " + std::to_string(lineNumber);
  o.lineNumber = lineNumber;

  const std::string_view position = r.Field(kPosition);
  if (!Trim(position).empty()) {
    Extended ra = 0;
    Extended dec = 0;
    if (!ParseCataloguePosition(position, &ra, &dec))
      r.Fail(kPosition,
             "a position is \"hhmmss.ss+ddmmss.s\" (J2000; hours below 24, minutes "
             "and seconds below 60, at most 90 degrees), not " +
                 ShownText(position));
    o.position = std::string(position);
    o.raDegrees = ra;
    o.decDegrees = dec;
  }
  const std::string_view wds = Trim(r.Field(kWds));
  if (!wds.empty() && !IsWdsDesignation(wds))
    r.Fail(kWds, "a WDS designation is 5 digits, a sign and 4 digits (\"00014+3937\"), not " +
                     ShownText(wds));
  o.wds = std::string(wds);
  o.discoverer = TrimRight(r.Field(kDiscoverer));
  o.ads = r.CatalogueNumberField(kAds, "an ADS number");
  o.hd = r.CatalogueNumberField(kHd, "an HD number");
  o.hip = r.CatalogueNumberField(kHip, "a HIP number");
  o.magnitude1 = r.Magnitude(kMagnitude1, kMagnitude1Number);
  o.magnitude2 = r.Magnitude(kMagnitude2, kMagnitude2Number);

  o.period = r.Element(kPeriod, kPeriodError);
  o.periodUnit = static_cast<PeriodUnit>(r.Flag(
      kPeriodFlag, "ydch", "P", "years, days, centuries, hours", o.period.value.has_value()));
  o.axis = r.Element(kAxis, kAxisError);
  o.axisUnit = static_cast<AxisUnit>(
      r.Flag(kAxisFlag, "am", "a", "arcsec, milliarcsec", o.axis.value.has_value()));
  o.inclination = r.Element(kInclination, kInclinationError);
  o.node = r.Element(kNode, kNodeError);
  const char nodeFlag = r.At(kNodeFlag);
  if (nodeFlag != ' ' && nodeFlag != '*')
    r.Fail({kNodeFlag, kNodeFlag},
           "after the node stands \"*\" (its quadrant not known) or a "
           "blank, not " +
               ShownText(r.Field({kNodeFlag, kNodeFlag})));
  o.nodeQuadrantUnknown = nodeFlag == '*';
  o.periastron = r.Element(kPeriastron, kPeriastronError);
  o.periastronUnit = static_cast<PeriastronUnit>(
      r.Flag(kPeriastronFlag, "yd", "T", "a year, a Julian date", o.periastron.value.has_value()));
  o.eccentricity = r.Element(kEccentricity, kEccentricityError);
  o.omega = r.Element(kOmega, kOmegaError);

  o.equinox = r.Year(kEquinox, "the equinox");
  o.lastObservation = r.Year(kLastObservation, "the last observation");
  o.grade = r.At(kGradeColumn);
  if (!IsGrade(o.grade))
    r.Fail({kGradeColumn, kGradeColumn}, "the grade is 1 ... 5, 8, 9 or blank, not " +
                                             ShownText(r.Field({kGradeColumn, kGradeColumn})));
  const char notes = r.At(kNotesColumn);
  if (notes != ' ' && notes != 'n')
    r.Fail({kNotesColumn, kNotesColumn}, "the notes flag is \"n\" or blank, not " +
                                             ShownText(r.Field({kNotesColumn, kNotesColumn})));
  o.notes = notes == 'n';
  o.reference = TrimRight(r.Field(kReference));
  o.figureFile = TrimRight(r.Field(kFigureFile));
  return o;
}

std::vector<CatalogueOrbit> ParseCatalogueText(std::string_view bytes,
                                               const std::string& fileName) {
  const std::vector<std::string_view> lines = TextLines(bytes);
  std::size_t first = 0;
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k].rfind("RA,Dec (J2000)", 0) == 0) first = k + 1;

  std::vector<CatalogueOrbit> orbits;
  for (std::size_t k = first; k < lines.size(); ++k) {
    if (Trim(lines[k]).empty()) continue;
    orbits.push_back(ParseCatalogueLine(lines[k], fileName, static_cast<long>(k) + 1));
  }
  if (orbits.empty())
    StopRun(RunErrorCode::kDataError, fileName + " holds no orbit line of the catalogue");
  return orbits;
}

std::vector<CatalogueOrbit> ReadCatalogueFile(const std::string& path) {
  return ParseCatalogueText(ReadAllBytes(path), path);
}

std::string CataloguePosition(Extended raDegrees, Extended decDegrees) {
  // Whole hundredths of a second of time and tenths of a second of arc,
  // rounded half up, so that the carries into minutes and hours are exact.
  auto units = [](Extended x) { return static_cast<long long>(std::floor(x + 0.5L)); };
  long long ra = units(raDegrees / 15 * 360000) % (24LL * 360000);
  const long long dec = units(std::fabs(decDegrees) * 36000);
  auto two = [](long long n) {
    std::string digits;
    if (n < 10) digits += '0';
    digits += FormatInteger(n);
    return digits;
  };
  std::string s = two(ra / 360000) + two(ra / 6000 % 60);
  const long long raCentiseconds = ra % 6000;
  s += two(raCentiseconds / 100) + "." + two(raCentiseconds % 100);
  s += decDegrees < 0 ? '-' : '+';
  s += two(dec / 36000) + two(dec / 600 % 60) + two(dec % 600 / 10) + "." + FormatInteger(dec % 10);
  return s;
}

std::string FormatCatalogueLine(const CatalogueOrbit& o) {
  LineWriter w;
  if (!o.position.empty()) {
    Extended ra = 0;
    Extended dec = 0;
    if (!ParseCataloguePosition(o.position, &ra, &dec))
      LineWriter::Fail("the position", ShownText(o.position) + " is not \"hhmmss.ss+ddmmss.s\"");
    w.Put(kPosition.first, o.position);
  }
  if (!o.wds.empty()) {
    if (!IsWdsDesignation(o.wds)) LineWriter::Fail("the WDS designation", ShownText(o.wds));
    w.Put(kWds.first, o.wds);
  }
  w.PutLeft(kDiscoverer, o.discoverer, "the discoverer designation");
  w.PutWhole(kAds, o.ads, "the ADS number", false);
  w.PutWhole(kHd, o.hd, "the HD number", false);
  w.PutWhole(kHip, o.hip, "the HIP number", false);
  w.PutMagnitude(kMagnitude1, kMagnitude1Number, o.magnitude1);
  w.PutMagnitude(kMagnitude2, kMagnitude2Number, o.magnitude2);

  w.PutElement(kPeriod, kPeriodError, o.period);
  w.Put(kPeriodFlag, static_cast<char>(o.periodUnit));
  w.PutElement(kAxis, kAxisError, o.axis);
  w.Put(kAxisFlag, static_cast<char>(o.axisUnit));
  w.PutElement(kInclination, kInclinationError, o.inclination);
  w.PutElement(kNode, kNodeError, o.node);
  if (o.nodeQuadrantUnknown) w.Put(kNodeFlag, '*');
  w.PutElement(kPeriastron, kPeriastronError, o.periastron);
  w.Put(kPeriastronFlag, static_cast<char>(o.periastronUnit));
  w.PutElement(kEccentricity, kEccentricityError, o.eccentricity);
  w.PutElement(kOmega, kOmegaError, o.omega);

  w.PutWhole(kEquinox, o.equinox, "the equinox", true);
  w.PutWhole(kLastObservation, o.lastObservation, "the last observation", true);
  if (!IsGrade(o.grade)) LineWriter::Fail("the grade", ShownText(std::string(1, o.grade)));
  w.Put(kGradeColumn, o.grade);
  if (o.notes) w.Put(kNotesColumn, 'n');
  w.PutLeft(kReference, o.reference, "the reference code");
  w.PutLeft(kFigureFile, o.figureFile, "the file of the figure");
  return w.Finish();
}
