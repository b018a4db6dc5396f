/*
 * Reads a fixed-column measures file into pairs with their measure lines and published orbits,
 * then turns the measures of one chosen pair into imported measures. ParseWdsMeasuresFile walks
 * the lines, keeps track of the section it is in, and hands each line of interest to a reader that
 * cuts it at fixed columns or, for orbits, at the columns of the section's ruler. Values stay
 * text, checked to be numbers, until ImportWdsMeasures filters them by position, technique and
 * flag. A layout that does not fit stops the run with the line number, so that shifted columns are
 * not read as wrong values.
 */
#include "imports/wds_measures_file.hpp"

#include <algorithm>

#include "catalogue/catalogue_line.hpp"
#include "imports/measure_sigma.hpp"
#include "pair/pair_info.hpp"
#include "text/shown_text.hpp"
#include "text/utf8_text.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

// Columns of a line, counted from 0, the end not included.
struct Columns {
  std::size_t begin;
  std::size_t end;
};

// The summary line of a pair.
constexpr Columns kDiscoverer{0, 7};
// Begins where the discoverer ends, so columns 0 to 12 together are the whole designation, which
// ReadSummaryLine reads as one field.
constexpr Columns kComponents{7, 12};
constexpr Columns kMeasureCount{23, 27};
constexpr Columns kFirstRho{36, 41};
constexpr Columns kLastRho{42, 47};
constexpr Columns kPosition{102, 120};

// A measure line.
constexpr Columns kEpoch{1, 18};
constexpr std::size_t kThetaFlag = 18;
constexpr Columns kTheta{19, 26};
constexpr Columns kThetaError{26, 34};
constexpr std::size_t kRhoFlag = 34;
constexpr Columns kRho{35, 45};
constexpr std::size_t kRhoAfterFlag = 45;
constexpr Columns kRhoError{46, 54};
// This column and kBlankBeforeTechnique frame the reference code. Both must be blank, so a line
// shifted sideways tends to show itself here.
constexpr std::size_t kBlankBeforeReference = 101;
constexpr Columns kReference{102, 110};
constexpr std::size_t kBlankBeforeTechnique = 110;
constexpr Columns kTechnique{111, 113};
constexpr Columns kFlags{113, 116};

// The ruler of the ORBITAL ELEMENTS section names these columns, in order.
constexpr std::array<const char*, 9> kRulerLabels = {"P", "a",     "i", "Node",     "T",
                                                     "e", "omega", "G", "Reference"};

// Ends the messages about a bad layout, and is also passed to MakeImportedMeasure for the measures
// it makes.
constexpr const char* kLayoutHint =
    "the columns are not where a measures file of the data service has them";

// Only the space counts: FileLine refuses tabs, since a tab would shift the columns after it.
bool IsBlank(char c) { return c == ' '; }

std::string Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// "columns 20-26 (theta)": the columns as the file's description counts them.
std::string Shown(Columns c, const char* what) {
  // Only begin needs the + 1: an end that is not included, counted from 0, is the same number as
  // the last column counted from 1. {19, 26} is shown as 20-26.
  return "columns " + std::to_string(c.begin + 1) + "-" + std::to_string(c.end) + " (" + what + ")";
}
std::string Shown(std::size_t column, const char* what) {
  return "column " + std::to_string(column + 1) + " (" + what + ")";
}

// One line of the file, padded with blanks so that every column can be read.
class FileLine {
 public:
  // Fail is called from the constructor body, which works because file_ and number_ are set by
  // then. Bytes above 127 pass here; the summary and orbit readers check their own text fields for
  // printable ASCII.
  FileLine(const std::string& file, long number, std::string_view text)
      : file_(file), number_(number), text_(text) {
    for (char c : text_)
      if (static_cast<unsigned char>(c) < 32 || c == 127)
        Fail(std::string(c == '\t' ? "a tab" : "a control character") +
             " in a file of fixed columns; " + kLayoutHint);
  }

  [[noreturn]] void Fail(const std::string& problem) const {
    StopOnDataLine(file_, number_, problem);
  }

  long number() const { return number_; }
  const std::string& text() const { return text_; }
  // Columns past the end read as blank, so a line whose trailing blanks were cut reads the same as
  // a full one.
  char At(std::size_t column) const { return column < text_.size() ? text_[column] : ' '; }
  std::string Field(Columns c) const {
    // substr throws when it starts past the end, hence the early return; an end past the text is
    // merely cut short.
    if (c.begin >= text_.size()) return {};
    return Trimmed(std::string_view(text_).substr(c.begin, c.end - c.begin));
  }

  // A value must not run across the edge of its field into the next one.
  void StopOnCrossing(std::size_t edge, const char* left, const char* right) const {
    // Looks at the two characters on either side of the edge. With edge 26, "123.4567" lying
    // across it would otherwise be read as two valid numbers, one in each field.
    if (edge > 0 && !IsBlank(At(edge - 1)) && !IsBlank(At(edge)))
      Fail("text runs across the edge between " + std::string(left) + " and " + right +
           " (columns " + std::to_string(edge) + " and " + std::to_string(edge + 1) + "); " +
           kLayoutHint);
  }
  void RequireBlank(std::size_t column, const char* what) const {
    if (!IsBlank(At(column)))
      Fail(Shown(column, what) + " holds " + ShownText(std::string(1, At(column))) +
           " where the layout has a blank; " + kLayoutHint);
  }

 private:
  // A reference, not a copy: the file name must outlive the FileLine. ParseWdsMeasuresFile makes
  // one per line from its own parameter.
  const std::string& file_;
  long number_;
  std::string text_;
};

// The value is thrown away; callers keep the text, so the digits stay as the file wrote them.
bool IsNumber(const std::string& text) {
  Extended value = 0;
  return ParseDecimalReal(text, &value);
}

// A flag column: blank, or a character that cannot belong to a number.
char FlagAt(const FileLine& line, std::size_t column, const char* what) {
  const char c = line.At(column);
  if (IsBlank(c)) return ' ';
  // A digit, point or sign here means that a neighbouring number has run into the flag column, so
  // the number field beside it would be cut short.
  if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-')
    line.Fail(Shown(column, what) + " holds " + ShownText(std::string(1, c)) +
              ", part of a number, where the layout has a flag or a blank; " + kLayoutHint);
  return c;
}

// A number field: its text, or empty for "." and for a blank field.
std::string NumberField(const FileLine& line, Columns c, const char* what) {
  // Missing and "." both come back empty, so callers need only test for empty. Other text that
  // does not parse stops the run.
  std::string text = line.Field(c);
  if (text == ".") return {};
  if (!text.empty() && !IsNumber(text))
    line.Fail(Shown(c, what) + " holds " + ShownText(text) +
              ", which is neither a number nor \".\"; " + kLayoutHint);
  return text;
}

// The epoch is the one value a measure line must have. An empty theta or rho is accepted here and
// becomes a skipped row in ImportWdsMeasures.
WdsMeasureLine ReadMeasureLine(const FileLine& line) {
  WdsMeasureLine m;
  m.line = line.number();
  m.epoch = line.Field(kEpoch);
  if (m.epoch.empty() || !IsNumber(m.epoch))
    line.Fail(Shown(kEpoch, "epoch") + " holds " + ShownText(m.epoch) +
              " where a measure line has its epoch; " + kLayoutHint);
  m.thetaFlag = FlagAt(line, kThetaFlag, "the flag before theta");
  m.theta = NumberField(line, kTheta, "theta");
  // Theta and its error touch with no column between them, so the edge needs its own check. Around
  // rho the flag columns do this work, as FlagAt refuses parts of numbers.
  line.StopOnCrossing(kThetaError.begin, "theta", "its error");
  m.thetaError = NumberField(line, kThetaError, "the error of theta");
  m.rhoFlag = FlagAt(line, kRhoFlag, "the flag before rho");
  m.rho = NumberField(line, kRho, "rho");
  m.rhoAfterFlag = FlagAt(line, kRhoAfterFlag, "the flag after rho");
  m.rhoError = NumberField(line, kRhoError, "the error of rho");
  line.StopOnCrossing(kRhoError.end, "the error of rho", "the magnitudes");
  line.RequireBlank(kBlankBeforeReference, "before the reference code");
  m.reference = line.Field(kReference);
  line.RequireBlank(kBlankBeforeTechnique, "before the technique code");
  m.technique = line.Field(kTechnique);
  // An empty technique passes, since the loop then has nothing to refuse; a digit or sign in these
  // columns points to a shifted line.
  for (char c : m.technique)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      line.Fail(Shown(kTechnique, "technique code") + " holds " + ShownText(m.technique) +
                ", which is no technique code; " + kLayoutHint);
  // Blank flag columns are dropped, so the position of a flag within the three columns is not
  // kept.
  for (std::size_t column = kFlags.begin; column < kFlags.end; ++column)
    if (const char flag = FlagAt(line, column, "flags"); flag != ' ') m.flags.push_back(flag);
  return m;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "185357.56+372249.7" as "18 53 57.56" and "+37 22 49.7", when it is one.
void ReadPosition(const std::string& text, WdsSummaryLine& summary) {
  // The cuts below sit at fixed offsets: 2 + 2 + 5 characters of right ascension, then 3 (with the
  // sign) + 2 + 4 of declination, 18 in all, which is the width of kPosition. They count on
  // ParseCataloguePosition having accepted the text; otherwise ra and dec keep their initial
  // values.
  const std::string_view p = text;
  Extended ra = 0;
  Extended dec = 0;
  if (!ParseCataloguePosition(p, &ra, &dec)) return;
  summary.ra = std::string(p.substr(0, 2)) + " " + std::string(p.substr(2, 2)) + " " +
               std::string(p.substr(4, 5));
  summary.dec = std::string(p.substr(9, 3)) + " " + std::string(p.substr(12, 2)) + " " +
                std::string(p.substr(14, 4));
}

// Only the designation and the edge after it can stop the run. A count, separation or position
// that does not parse is left at its initial value, as these only describe the pair or serve a
// later plausibility check.
WdsSummaryLine ReadSummaryLine(const FileLine& line) {
  WdsSummaryLine s;
  s.line = line.number();
  s.designation = line.Field({kDiscoverer.begin, kComponents.end});
  s.discoverer = line.Field(kDiscoverer);
  s.components = line.Field(kComponents);
  if (!IsPrintableAscii(s.discoverer + s.components))
    line.Fail(Shown(kDiscoverer, "discoverer") + " holds " + ShownText(s.discoverer) +
              ", which is no discoverer designation; " + kLayoutHint);
  line.StopOnCrossing(kComponents.end, "the components", "the first year");
  const std::string count = line.Field(kMeasureCount);
  // At most six digits, so that stol cannot overflow.
  if (AllDigits(count) && count.size() <= 6) s.measureCount = std::stol(count);
  const std::string firstRho = line.Field(kFirstRho);
  const std::string lastRho = line.Field(kLastRho);
  if (IsNumber(firstRho)) s.firstRho = firstRho;
  if (IsNumber(lastRho)) s.lastRho = lastRho;
  ReadPosition(line.Field(kPosition), s);
  return s;
}

// The label of a ruler token: "------P-------" is "P".
std::string RulerLabel(std::string_view token) {
  std::string label;
  for (char c : token)
    if (c != '-') label.push_back(c);
  return label;
}

// The fields of the ORBITAL ELEMENTS section, from its ruler: the start of
// each labelled column.
std::vector<std::size_t> ReadRuler(const FileLine& line) {
  // Returns exactly nine starts, in the order of kRulerLabels, or stops the run. ReadOrbitLine and
  // ReadErrorLine index the result by fixed position and depend on this.
  std::vector<std::size_t> starts;
  std::vector<std::string> labels;
  const std::string& text = line.text();
  for (std::size_t pos = text.find_first_not_of(' '); pos != std::string::npos;
       pos = text.find_first_not_of(' ', pos)) {
    // The last token has no blank after it; find then gives npos, which min turns into the end of
    // the text.
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    labels.push_back(RulerLabel(std::string_view(text).substr(pos, end - pos)));
    starts.push_back(pos);
    pos = end;
  }
  // With both ends given, std::equal also compares the lengths, so a missing or an additional
  // label fails as well as a wrong one.
  if (!std::equal(labels.begin(), labels.end(), kRulerLabels.begin(), kRulerLabels.end())) {
    std::string named, wanted;
    for (const std::string& label : labels)
      named += (named.empty() ? "" : ", ") + (label.empty() ? std::string("(no name)") : label);
    for (const char* label : kRulerLabels)
      wanted += (wanted.empty() ? "" : ", ") + std::string(label);
    line.Fail("the ruler of ORBITAL ELEMENTS names the columns " + ShownText(named, 100) +
              "; this reader takes " + wanted + " in this order");
  }
  return starts;
}

// An element's field: a number (or "." or nothing) and the letter after it.
PublishedElement ReadElement(const FileLine& line, Columns c, const char* name) {
  const std::string field = line.Field(c);
  PublishedElement element;
  // Splits at the first character that cannot be part of a plain number: "88.357y" gives the value
  // "88.357" and the unit "y". Without such a character numberEnd is npos, and the whole field is
  // the value.
  const std::size_t numberEnd = field.find_first_not_of("0123456789.+-");
  std::string value = field.substr(0, numberEnd);
  const std::string unit = numberEnd == std::string::npos ? "" : Trimmed(field.substr(numberEnd));
  // A unit is one lower-case letter or "*". An exponent such as "1e5" leaves "e5" as the unit and
  // is refused.
  const bool unitOk =
      unit.empty() || (unit.size() == 1 && ((unit[0] >= 'a' && unit[0] <= 'z') || unit[0] == '*'));
  if (value == ".") value.clear();
  // A unit without a value is refused too, while a field with neither is a missing element and
  // passes.
  if ((!value.empty() && !IsNumber(value)) || !unitOk || (value.empty() && !unit.empty()))
    line.Fail("the field of " + std::string(name) + " (columns " + std::to_string(c.begin + 1) +
              "-" + std::to_string(c.end) + ") holds " + ShownText(field) +
              ", which is no value with a unit letter; " + kLayoutHint);
  element.value = value;
  element.unit = unit;
  return element;
}

PublishedOrbit ReadOrbitLine(const FileLine& line, const std::vector<std::size_t>& starts) {
  PublishedOrbit orbit;
  orbit.line = line.number();
  orbit.designation = line.Field({0, starts[0]});
  // The edges come first: a value lying across a column start would otherwise be split into two
  // plausible elements.
  for (std::size_t k = 1; k < starts.size(); ++k)
    line.StopOnCrossing(starts[k], kRulerLabels[k - 1], kRulerLabels[k]);
  for (int k = 0; k < kPublishedElementCount; ++k) {
    const auto at = static_cast<std::size_t>(k);
    orbit.elements[at] =
        ReadElement(line, {starts[at], starts[at + 1]}, kPublishedElementNames[at]);
  }
  // Indices 7 and 8 are "G" and "Reference" in kRulerLabels; a change to the order of the labels
  // must be carried over here.
  orbit.grade = line.Field({starts[7], starts[8]});
  // The reference runs to the end of the line. max keeps the end from falling before the begin
  // when the line is shorter than the ruler, and Field then gives an empty reference.
  orbit.reference = line.Field({starts[8], std::max(starts[8], line.text().size())});
  return orbit;
}

// Fills in the error of each element of an orbit already read, using the same column starts. A "."
// or a blank field leaves that error empty.
void ReadErrorLine(const FileLine& line, const std::vector<std::size_t>& starts,
                   PublishedOrbit& orbit) {
  for (std::size_t k = 1; k < kPublishedElementCount; ++k)
    line.StopOnCrossing(starts[k], kRulerLabels[k - 1], kRulerLabels[k]);
  for (std::size_t k = 0; k < kPublishedElementCount; ++k) {
    const Columns c{starts[k], starts[k + 1]};
    std::string error = line.Field(c);
    if (error == ".") error.clear();
    if (!error.empty() && !IsNumber(error))
      line.Fail("the error of " + std::string(kPublishedElementNames[k]) + " (columns " +
                std::to_string(c.begin + 1) + "-" + std::to_string(c.end) + ") is " +
                ShownText(error) + ", not a number; " + kLayoutHint);
    orbit.elements[k].error = error;
  }
}

// A line that opens a section: upper-case words ending with a colon.
bool IsSectionTitle(std::string_view text) {
  const std::string t = Trimmed(text);
  // A title must start in the first column. Together with the upper-case test this keeps measure
  // lines, which start with a blank, from being taken for one.
  if (t.size() < 2 || t.back() != ':' || IsBlank(text.empty() ? ' ' : text[0])) return false;
  return std::all_of(t.begin(), t.end() - 1,
                     [](char c) { return (c >= 'A' && c <= 'Z') || c == ' '; });
}

bool IsRule(std::string_view text) {
  const std::string t = Trimmed(text);
  // The ruler of the elements is no rule, because its labels and the blanks between its columns
  // are not dashes.
  return t.size() >= 10 && t.find_first_not_of('-') == std::string::npos;
}

// The WDS designation of the first line: "... for WDS 18540+3723".
std::optional<std::string> DesignationOf(std::string_view title) {
  const std::size_t at = title.find("WDS ");
  // 14 is the 4 characters of "WDS " plus the 10 of a designation such as "18540+3723". A title
  // too short for that, or with other text there, gives no designation rather than an error.
  if (at == std::string_view::npos || title.size() < at + 14) return std::nullopt;
  const std::string_view d = title.substr(at + 4, 10);
  if (!IsWdsDesignation(d)) return std::nullopt;
  return std::string(d);
}

// The views point into bytes, which must outlive them. A newline at the very end adds no empty
// last line, and one CR before each LF is dropped; a CR elsewhere stays in the line.
std::vector<std::string_view> LinesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  return lines;
}

std::string WithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (!IsBlank(c)) out.push_back(c);
  return out;
}

}  // namespace

// Collects the flags in column order, each once: ":" before both theta and rho plus a "q" in the
// flag columns gives ":q".
std::string FlagsOf(const WdsMeasureLine& measure) {
  std::string flags;
  for (char c :
       std::string{measure.thetaFlag, measure.rhoFlag, measure.rhoAfterFlag} + measure.flags)
    if (!IsBlank(c) && flags.find(c) == std::string::npos) flags.push_back(c);
  return flags;
}

WdsMeasuresFile ParseWdsMeasuresFile(const std::string& name, std::string_view bytes) {
  WdsMeasuresFile file;
  file.name = name;
  const std::vector<std::string_view> lines = LinesOf(bytes);
  if (!lines.empty()) file.wds = DesignationOf(lines[0]);

  enum class Section { kOther, kMeasures, kElements } section = Section::kOther;
  bool measuresSeen = false;
  std::vector<std::size_t> ruler;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view text = lines[k];
    const long number = static_cast<long>(k) + 1;
    if (IsSectionTitle(text)) {
      const std::string title = Trimmed(text);
      section = title == "MEASURES:"           ? Section::kMeasures
                : title == "ORBITAL ELEMENTS:" ? Section::kElements
                                               : Section::kOther;
      measuresSeen = measuresSeen || section == Section::kMeasures;
      // A ruler holds for its own section only; the next ORBITAL ELEMENTS section has to bring
      // another.
      ruler.clear();
      continue;
    }
    // A rule closes the section, so the lines after it are passed over until the next title.
    if (IsRule(text)) {
      section = Section::kOther;
      continue;
    }
    // Tested before the FileLine is made, so tabs or control characters in sections that are not
    // read do not stop the run.
    if (section == Section::kOther || Trimmed(text).empty()) continue;
    const FileLine line(name, number, text);
    if (section == Section::kMeasures) {
      // The first column tells the two kinds of line apart: text there opens a new pair, a blank
      // there means a measure of the pair opened last.
      if (!IsBlank(text[0])) {
        file.pairs.push_back({ReadSummaryLine(line), {}});
      } else if (file.pairs.empty()) {
        line.Fail("a measure line before the summary line of its pair");
      } else {
        file.pairs.back().measures.push_back(ReadMeasureLine(line));
      }
    } else if (ruler.empty()) {
      // The first line of the section that is not blank must be the ruler, as no orbit can be cut
      // into fields without it.
      ruler = ReadRuler(line);
    } else if (Trimmed(text).rfind("+/-", 0) == 0) {
      // The errors must stand on the line right after their orbit. A blank line between them, or a
      // second line of errors, stops the run rather than giving errors to the wrong orbit.
      if (file.orbits.empty() || file.orbits.back().line != number - 1)
        line.Fail("a line of errors (\"+/-\") that follows no orbit");
      ReadErrorLine(line, ruler, file.orbits.back());
    } else {
      file.orbits.push_back(ReadOrbitLine(line, ruler));
      if (!IsPrintableAscii(file.orbits.back().designation + file.orbits.back().grade +
                            file.orbits.back().reference))
        line.Fail("the designation, grade or reference holds bytes that are not printable ASCII");
    }
  }
  if (!measuresSeen)
    StopRun(RunErrorCode::kDataError,
            name + ": no MEASURES section, so it is no measures file of the data service");
  return file;
}

// "S*" matches "S" itself and codes that begin with it; "*" matches every code, the empty one
// included. An empty list matches nothing, so a caller for whom an empty list means no restriction
// must test for that first.
bool MatchesTechnique(const std::string& code, const std::vector<std::string>& patterns) {
  for (const std::string& p : patterns) {
    if (!p.empty() && p.back() == '*') {
      if (code.rfind(p.substr(0, p.size() - 1), 0) == 0) return true;
    } else if (code == p) {
      return true;
    }
  }
  return false;
}

namespace {

// The result refers into file. Components must match exactly; when none are asked for, the file
// must hold a single pair, as picking one of several could import the wrong star. The designations
// gathered in held serve the messages only.
const WdsPairMeasures& ChosenPair(const WdsMeasuresFile& file, const std::string& components) {
  std::string held;
  for (const WdsPairMeasures& pair : file.pairs) {
    if (!components.empty() && pair.summary.components == components) return pair;
    held += (held.empty() ? "" : ", ") + ShownText(pair.summary.designation);
  }
  if (file.pairs.empty())
    StopRun(RunErrorCode::kDataError, file.name + ": its MEASURES section holds no pair");
  if (components.empty() && file.pairs.size() == 1) return file.pairs.front();
  if (components.empty())
    StopRun(RunErrorCode::kDataError, file.name + " holds the measures of " +
                                          std::to_string(file.pairs.size()) + " pairs (" + held +
                                          "); choose one by its components (--components)");
  StopRun(RunErrorCode::kDataError, file.name + " holds no pair with the components " +
                                        ShownText(components) + " (it holds " + held + ")");
}

// The separations against those of the summary line, which the data service
// gives in arcsec.
void StopOnSeparationsUnlikeSummary(const std::string& file, const WdsSummaryLine& summary,
                                    const MeasureImport& measures) {
  // Needs both separations of the summary as numbers, with at least one above 0; otherwise there
  // is nothing to compare with and the check is passed over.
  Extended first = 0, last = 0;
  if (measures.used.empty() || !ParseDecimalReal(summary.firstRho, &first) ||
      !ParseDecimalReal(summary.lastRho, &last) || !(std::max(first, last) > 0))
    return;
  std::vector<Extended> rho;
  for (const ImportedMeasure& m : measures.used) rho.push_back(m.rhoValue);
  std::sort(rho.begin(), rho.end());
  // With an even number of values this takes the upper of the middle two. A median keeps one stray
  // separation from deciding the result.
  const Extended median = rho[rho.size() / 2];
  // Units of milliarcseconds make the numbers 1000 times larger, so 100 leaves room for real
  // motion. With 0.3 and 0.5 in the summary the limit is 50: a median of 0.4 passes, and the same
  // separation written as 400 stops the run.
  if (median > 100 * std::max(first, last))
    StopRun(RunErrorCode::kDataError,
            file + ": the median separation of the measures, " + FormatFixed(median, 0, 3) +
                ", is more than 100 times those of the summary line (" + summary.firstRho +
                " and " + summary.lastRho + " arcsec, line " + std::to_string(summary.line) +
                "): the measures are likely in milliarcseconds, where arcseconds are expected");
}

}  // namespace

WdsImport ImportWdsMeasures(const WdsMeasuresFile& file, const WdsSelection& selection) {
  const WdsPairMeasures& pair = ChosenPair(file, selection.components);
  WdsImport result;
  result.wds = file.wds;
  result.summary = pair.summary;
  result.measures.source = file.name;
  // Each line is counted and then either skipped, with the first reason that applies, or used. The
  // order of the tests therefore decides which reason is reported: a line without rho counts as
  // kNoRho even when its technique is excluded as well.
  for (const WdsMeasureLine& m : pair.measures) {
    ++result.measures.linesRead;
    const std::string flags = FlagsOf(m);
    auto skip = [&](SkipReason reason, std::string detail) {
      result.measures.skipped.push_back({m.line, reason, std::move(detail)});
    };
    if (m.theta.empty() || m.rho.empty()) {
      skip(m.theta.empty() && m.rho.empty() ? SkipReason::kNoPosition
           : m.theta.empty()                ? SkipReason::kNoTheta
                                            : SkipReason::kNoRho,
           "");
      continue;
    }
    // An empty list of techniques asks for all of them. Exclusion is tested afterwards, so a
    // technique both asked for and excluded is skipped.
    if (!selection.techniques.empty() && !MatchesTechnique(m.technique, selection.techniques)) {
      skip(SkipReason::kTechniqueNotAsked, m.technique);
      continue;
    }
    if (MatchesTechnique(m.technique, selection.excludedTechniques)) {
      skip(SkipReason::kTechniqueExcluded, m.technique);
      continue;
    }
    // An empty excludedFlags finds nothing and excludes nothing. When several flags are excluded,
    // the detail names the first one in the order of FlagsOf.
    const std::size_t excluded = flags.find_first_of(selection.excludedFlags);
    if (excluded != std::string::npos) {
      skip(SkipReason::kFlagExcluded, std::string(1, flags[excluded]));
      continue;
    }
    StopBeyondWhatARunReads(result.measures, m.line);
    ImportedMeasure measure =
        MakeImportedMeasure(file.name, m.line, m.epoch, m.theta, m.rho, kLayoutHint);
    measure.technique = m.technique;
    measure.flags = flags;
    measure.reference = m.reference;
    // Without a sigma table in the selection, the error columns of the file are not used.
    if (selection.sigmas)
      GiveMeasureSigma(measure, file.name, m.rhoError, m.thetaError, *selection.sigmas);
    result.measures.used.push_back(std::move(measure));
  }
  // An import without measures stops first, since the two checks after it judge the separations of
  // used measures. widePair goes to the last check only; it does not relax the comparison with the
  // summary line.
  StopUnlessMeasuresUsed(result.measures);
  StopOnSeparationsUnlikeSummary(file.name, pair.summary, result.measures);
  StopOnMilliarcseconds(result.measures, selection.widePair);
  // The two sections may space a designation differently, so blanks are removed on both sides: "BU
  // 648AB" and "BU 648 AB" both become "BU648AB". Each orbit that matches is kept, in the file's
  // order.
  const std::string designation = WithoutBlanks(pair.summary.discoverer + pair.summary.components);
  for (const PublishedOrbit& orbit : file.orbits)
    if (WithoutBlanks(orbit.designation) == designation) result.orbits.push_back(orbit);
  return result;
}
