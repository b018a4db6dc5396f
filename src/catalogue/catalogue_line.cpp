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
  kUnsigned,  // any value >= 0 (errors, T, e)
  kSigned,    // any value (magnitudes)
  kPositive,  // > 0 (P)
  kNonZero,   // any value but 0 (a: negative in some astrometric orbits)
  kHalfTurn,  // 0 ... 180 degrees (i)
  kFullTurn,  // 0 ... 360 degrees (node, omega)
};

// A numeric field: its columns (without a unit flag), the column of the
// ruler's decimal point, and its range. The catalogue lets an element or
// its error that has more digits before the point than its field run into
// the blank column to its left (an error of P of 4 digits after the unit
// flag, a T in days of 6 digits): `spills` says the field may.
struct NumberField {
  const char* name;
  Columns columns;
  std::size_t point;
  Range range = Range::kUnsigned;
  bool spills = false;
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
constexpr NumberField kPeriod{"P", {82, 92}, 86, Range::kPositive, true};
constexpr std::size_t kPeriodFlag = 93;
constexpr NumberField kPeriodError{"the error of P", {95, 104}, 98, Range::kUnsigned, true};
constexpr NumberField kAxis{"a", {106, 114}, 109, Range::kNonZero, true};
constexpr std::size_t kAxisFlag = 115;
constexpr NumberField kAxisError{"the error of a", {117, 124}, 119, Range::kUnsigned, true};
constexpr NumberField kInclination{"i", {126, 133}, 129, Range::kHalfTurn, true};
constexpr NumberField kInclinationError{"the error of i", {135, 142}, 138, Range::kUnsigned, true};
constexpr NumberField kNode{"the node", {144, 151}, 147, Range::kFullTurn, true};
constexpr std::size_t kNodeFlag = 152;
constexpr NumberField kNodeError{"the error of the node", {154, 161}, 157, Range::kUnsigned,
                                 true};
constexpr NumberField kPeriastron{"T", {163, 174}, 168, Range::kUnsigned, true};
constexpr std::size_t kPeriastronFlag = 175;
constexpr NumberField kPeriastronError{"the error of T", {177, 186}, 180, Range::kUnsigned, true};
// e is read whatever its size: a line with e >= 1 holds a rectilinear
// solution or another that is no ellipse, which WholeOrbitProblem names.
constexpr NumberField kEccentricity{"e", {188, 195}, 189, Range::kUnsigned, true};
constexpr NumberField kEccentricityError{"the error of e", {197, 204}, 198, Range::kUnsigned,
                                         true};
constexpr NumberField kOmega{"omega", {206, 213}, 209, Range::kFullTurn, true};
constexpr NumberField kOmegaError{"the error of omega", {215, 222}, 218, Range::kUnsigned, true};

// The fields into whose blank column to the left a number may run.
constexpr std::array<const NumberField*, 14> kSpillingFields = {
    &kPeriod,       &kPeriodError,       &kAxis,         &kAxisError,  &kInclination,
    &kInclinationError, &kNode,          &kNodeError,    &kPeriastron, &kPeriastronError,
    &kEccentricity, &kEccentricityError, &kOmega,        &kOmegaError};
// The star numbers, whose letter naming a component ("10361J") may stand in
// the blank column to their right.
constexpr std::array<Columns, 3> kStarNumbers = {kAds, kHd, kHip};

// The columns between the fields, blank in every line.
constexpr std::array<std::size_t, 27> kSeparators = {19,  30,  45,  51,  58,  65,  80,  81,  94,
                                                     105, 116, 125, 134, 143, 153, 162, 176, 187,
                                                     196, 205, 214, 223, 228, 233, 235, 237, 246};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSigned(Range range) { return range == Range::kSigned || range == Range::kNonZero; }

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
    case Range::kNonZero: return v != 0 ? nullptr : "must not be 0";
    case Range::kHalfTurn: return v >= 0 && v <= 180 ? nullptr : "must lie in 0 ... 180 degrees";
    case Range::kFullTurn: return v >= 0 && v <= 360 ? nullptr : "must lie in 0 ... 360 degrees";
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

// The columns of a magnitude's number: the field without its flags'
// columns (the first and the last) where it has them.
Columns MagnitudeColumns(Columns field, const CatalogueMagnitude& m) {
  return {field.first + (m.before != ' ' ? 1 : 0), field.last - (m.after != ' ' ? 1 : 0)};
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
    // A blank column between two fields that holds the first digit of the
    // number after it, or the letter after a star number, belongs to that
    // field; any other character there is a line out of its columns.
    for (const NumberField* field : kSpillingFields) {
      const char c = At(field->columns.first - 1);
      if ((IsDigit(c) || c == '-' || c == '.') && At(field->columns.first) != ' ')
        claimed_[field->columns.first - 1] = true;
    }
    for (Columns c : kStarNumbers)
      if (IsLetter(At(c.last + 1)) && At(c.last) != ' ') claimed_[c.last + 1] = true;
  }

  // The columns a number is read from: its field and the blank column to
  // its left when the number runs into it.
  Columns NumberColumns(const NumberField& field) const {
    const Columns c = field.columns;
    return field.spills && claimed_[c.first - 1] ? Columns{c.first - 1, c.last} : c;
  }
  // The columns of a star number: its field and its letter's column.
  Columns StarNumberColumns(Columns c) const {
    return claimed_[c.last + 1] ? Columns{c.first, c.last + 1} : c;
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
      if (At(column) != ' ' && !claimed_[column])
        Fail({column, column}, "expected a blank between two fields, found " +
                                   ShownText(Field({column, column})) +
                                   " (a line shifted against the catalogue's columns?)");
    if (!Trim(beyond_).empty())
      Fail({kCatalogueLineWidth + 1, kCatalogueLineWidth + beyond_.size()},
           "text after the last field of a catalogue line");
  }

  std::optional<CatalogueNumber> Number(const NumberField& field) const {
    const Columns columns = NumberColumns(field);
    return NumberIn(field, columns, Field(columns));
  }
  // The number of `text`, read from `columns` (those of the field or fewer,
  // or one more to the left where it spills), for messages.
  std::optional<CatalogueNumber> NumberIn(const NumberField& field, Columns columns,
                                          std::string_view text) const {
    text = Trim(text);
    if (text.empty() || text == ".") return std::nullopt;
    CatalogueNumber number;
    if (!ParseNumberText(text, IsSigned(field.range), &number))
      Fail(columns, std::string(field.name) + " is not a number: " + ShownText(text));
    if (const char* problem = RangeProblem(field.range, number.value))
      Fail(columns, std::string(field.name) + " " + problem + ", not " + ShownText(text));
    // As the catalogue writes it (".5" as "0.5"), the number must fit its
    // columns, so that every orbit read can be written again.
    const std::size_t width = columns.last - columns.first + 1;
    if (CatalogueNumberText(number).size() > width)
      Fail(columns, std::string(field.name) + " " + ShownText(text) + " written as " +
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
    if ((c == ' ' || c == '.') && !valueGiven) return letters[0];
    if (c == ' ' || std::string_view(letters).find(c) == std::string_view::npos)
      Fail({column, column}, std::string("the unit flag of ") + what + " must be one of \"" +
                                 letters + "\" (" + meanings + "), not " +
                                 ShownText(Field({column, column})));
    return c;
  }

  // A star number (ADS, HD, HIP) and the letters after it that name a
  // component, set in *letters.
  std::optional<long> StarNumber(Columns field, const char* what, std::string* letters) const {
    const Columns c = StarNumberColumns(field);
    std::string_view text = Trim(Field(c));
    letters->clear();
    if (text.empty() || text == ".") return std::nullopt;
    std::size_t end = text.size();
    while (end > 0 && IsLetter(text[end - 1])) --end;
    const std::string_view digits = text.substr(0, end);
    long n = 0;
    const bool ok = !digits.empty() && digits.size() <= field.last - field.first + 1 &&
                    std::all_of(digits.begin(), digits.end(), IsDigit) &&
                    ParseDecimalInteger(digits, &n) && n > 0;
    if (!ok)
      Fail(c, std::string(what) +
                  " is a positive whole number within its columns, with the letters of a "
                  "component after it, or \".\", not " +
                  ShownText(text));
    *letters = std::string(text.substr(end));
    return n;
  }

  std::optional<long> Year(Columns c, const char* what) const {
    const std::string_view text = Trim(Field(c));
    if (text.empty() || text == ".") return std::nullopt;
    long n = 0;
    if (text.size() != 4 || !std::all_of(text.begin(), text.end(), IsDigit) || text[0] == '0' ||
        !ParseDecimalInteger(text, &n))
      Fail(c, std::string(what) + " is a year of 4 digits, not " + ShownText(text));
    return n;
  }

  // A magnitude: its number may take the columns of the flags it does not
  // have ("111.13" after a magnitude of 10.83).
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
    m.value = NumberIn(number, MagnitudeColumns(c, m), text);
    return m;
  }

 private:
  const std::string& fileName_;
  long lineNumber_;
  std::string text_;
  std::string_view beyond_;  // the characters after the last column
  // The blank columns between fields that a number or a letter runs into,
  // by column (0 unused).
  std::array<bool, kCatalogueLineWidth + 2> claimed_{};
};

// A field that gives nothing: blank, or the catalogue's "." of a value not
// known (in any field, designations too).
bool Unknown(std::string_view field) {
  const std::string_view text = Trim(field);
  return text.empty() || text == ".";
}
// The text of a field, trimmed; empty when Unknown.
std::string_view Known(std::string_view field) { return Unknown(field) ? "" : Trim(field); }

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

  void PutYear(Columns c, const std::optional<long>& n, const char* what) {
    if (!n) return;
    if (*n < 1000 || *n > 9999) Fail(what, std::to_string(*n) + " is no year of 4 digits");
    PutRight(c, std::to_string(*n));
  }

  // A star number ending in the field's last column, the letters of its
  // component after it (the first of them in the blank column that follows,
  // as the catalogue writes "10361J").
  void PutStarNumber(Columns c, const std::optional<long>& n, const std::string& letters,
                     const char* what) {
    if (!n) return;
    const std::string s = std::to_string(*n);
    if (*n <= 0 || s.size() > c.last - c.first + 1) Fail(what, s + " does not fit");
    if (!std::all_of(letters.begin(), letters.end(), IsLetter) ||
        s.size() + letters.size() > c.last - c.first + 2)
      Fail(what, s + " with the component " + ShownText(letters) + " does not fit");
    PutRight({c.first, letters.empty() ? c.last : c.last + 1}, s + letters);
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
    // A number with more digits before its point than the field has room
    // for runs into the blank column to its left, as the catalogue writes it.
    const std::size_t first = field.columns.first - (field.spills ? 1 : 0);
    const std::size_t width = field.columns.last - first + 1;
    if (s.size() > width)
      Fail(field.name, s + " is wider than its " + std::to_string(width) + " columns");
    const std::size_t integerPart = s.find('.');
    std::size_t start = field.point >= field.columns.first + integerPart
                            ? field.point - integerPart
                            : std::max(first, field.point - std::min(field.point, integerPart));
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
    NumberField within = number;
    within.columns = MagnitudeColumns(c, m);
    PutNumber(within, m.value);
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
  if (!Unknown(position)) {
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
  const std::string_view wds = Known(r.Field(kWds));
  if (!wds.empty() && !IsWdsDesignation(wds))
    r.Fail(kWds, "a WDS designation is 5 digits, a sign and 4 digits (\"00014+3937\"), not " +
                     ShownText(wds));
  o.wds = std::string(wds);
  o.discoverer = Unknown(r.Field(kDiscoverer)) ? "" : TrimRight(r.Field(kDiscoverer));
  o.ads = r.StarNumber(kAds, "an ADS number", &o.adsLetters);
  o.hd = r.StarNumber(kHd, "an HD number", &o.hdLetters);
  o.hip = r.StarNumber(kHip, "a HIP number", &o.hipLetters);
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
  o.grade = r.At(kGradeColumn) == '.' ? ' ' : r.At(kGradeColumn);
  if (!IsGrade(o.grade))
    r.Fail({kGradeColumn, kGradeColumn}, "the grade is 1 ... 5, 8, 9 or blank, not " +
                                             ShownText(r.Field({kGradeColumn, kGradeColumn})));
  const char notes = r.At(kNotesColumn) == '.' ? ' ' : r.At(kNotesColumn);
  if (notes != ' ' && notes != 'n')
    r.Fail({kNotesColumn, kNotesColumn}, "the notes flag is \"n\" or blank, not " +
                                             ShownText(r.Field({kNotesColumn, kNotesColumn})));
  o.notes = notes == 'n';
  o.reference = Unknown(r.Field(kReference)) ? "" : TrimRight(r.Field(kReference));
  o.figureFile = Unknown(r.Field(kFigureFile)) ? "" : TrimRight(r.Field(kFigureFile));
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
  w.PutStarNumber(kAds, o.ads, o.adsLetters, "the ADS number");
  w.PutStarNumber(kHd, o.hd, o.hdLetters, "the HD number");
  w.PutStarNumber(kHip, o.hip, o.hipLetters, "the HIP number");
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

  w.PutYear(kEquinox, o.equinox, "the equinox");
  w.PutYear(kLastObservation, o.lastObservation, "the last observation");
  if (!IsGrade(o.grade)) LineWriter::Fail("the grade", ShownText(std::string(1, o.grade)));
  w.Put(kGradeColumn, o.grade);
  if (o.notes) w.Put(kNotesColumn, 'n');
  w.PutLeft(kReference, o.reference, "the reference code");
  w.PutLeft(kFigureFile, o.figureFile, "the file of the figure");
  return w.Finish();
}
