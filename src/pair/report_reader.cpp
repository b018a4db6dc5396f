#include "pair/report_reader.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "text/shown_text.hpp"
#include "motion/report.hpp"
#include "observations/observation_reader.hpp"
#include "observations/observation_set.hpp"
#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

// The report ends after the elements for an orbit more eccentric than this.
constexpr Extended kLargestReportedEccentricity = 10;

// Shapes of the fixed-point fields: width and decimals.
struct FieldShape {
  int width;
  int decimals;
};
constexpr FieldShape kValueShape{22, 15};
constexpr FieldShape kEpochShape{10, 5};
constexpr FieldShape kColumnShape{12, 7};

constexpr const char* kUndefinedRms = "             undefined";

// Two printed values of 7 decimals differ from theirs by at most this.
constexpr Extended kTwoRoundings = 1e-7L;

bool Within(Extended x, Extended low, Extended high) { return x >= low && x <= high; }

// Splits the report into its lines; every line of a report ends with a
// line feed.
class ReportLines {
 public:
  ReportLines(const std::string& name, std::string_view bytes) : name_(name) {
    std::size_t start = 0;
    while (start < bytes.size()) {
      const std::size_t end = bytes.find('\n', start);
      if (end == std::string_view::npos) {
        lines_.push_back(bytes.substr(start));
        Fail(static_cast<long>(lines_.size()), "the last line has no line end (a report cut off?)");
      }
      lines_.push_back(bytes.substr(start, end - start));
      start = end + 1;
    }
  }

  long count() const { return static_cast<long>(lines_.size()); }
  // Line n, from 1.
  std::string_view operator[](long n) const { return lines_[static_cast<std::size_t>(n - 1)]; }

  [[noreturn]] void Fail(long line, const std::string& problem) const {
    StopOnDataLine(name_, line, problem);
  }
  [[noreturn]] void FailFile(const std::string& problem) const {
    StopRun(RunErrorCode::kDataError, name_ + " " + problem);
  }
  [[noreturn]] void FailEnd(const std::string& problem) const {
    FailFile("ends early: " + problem);
  }

  // Line n, which must exist; `what` names what was expected there.
  std::string_view Expect(long n, const char* what) const {
    if (n > count()) FailEnd("expected " + std::string(what) + " on line " + std::to_string(n));
    return (*this)[n];
  }
  void ExpectExactly(long n, std::string_view text, const char* what) const {
    const std::string_view line = Expect(n, what);
    if (line != text) Fail(n, "expected " + std::string(what) + ", found " + ShownText(line));
  }

 private:
  std::string name_;
  std::vector<std::string_view> lines_;
};

// True when the text is a fixed-point number of the shape: an optional
// minus sign, an integer part without leading zeros, a point and exactly
// `decimals` digits, right-aligned in `width` characters (no blank before a
// number that fills or widens its field).
bool HasFieldShape(std::string_view field, FieldShape shape, std::string_view* number) {
  const std::size_t blanks = field.find_first_not_of(' ');
  if (blanks == std::string_view::npos) return false;
  std::string_view s = field.substr(blanks);
  const auto width = static_cast<std::size_t>(shape.width);
  if (blanks > 0 ? field.size() != width : field.size() < width) return false;
  *number = s;
  if (s.front() == '-') s.remove_prefix(1);
  std::size_t whole = 0;
  while (whole < s.size() && s[whole] >= '0' && s[whole] <= '9') ++whole;
  if (whole == 0 || (whole > 1 && s[0] == '0')) return false;
  s.remove_prefix(whole);
  if (s.empty() || s[0] != '.') return false;
  s.remove_prefix(1);
  if (s.size() != static_cast<std::size_t>(shape.decimals)) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a field of the shape, or a stop naming the line.
Extended FieldValue(const ReportLines& lines, long line, std::string_view field, FieldShape shape,
                    const std::string& what, std::string* text = nullptr) {
  std::string_view number;
  Extended value = 0;
  if (!HasFieldShape(field, shape, &number) || !ParseDecimalReal(number, &value)) {
    lines.Fail(line, what + ": expected a number with " + std::to_string(shape.decimals) +
                         " decimals in " + std::to_string(shape.width) + " characters, found " +
                         ShownText(field));
  }
  if (text != nullptr) *text = std::string(number);
  return value;
}

// A line of a label and a 22:15 value.
Extended LabelledValue(const ReportLines& lines, long n, std::string_view label,
                       std::string* text = nullptr) {
  const std::string what = std::string(1, '"').append(label).append(1, '"');
  const std::string_view line = lines.Expect(n, what.c_str());
  if (line.substr(0, label.size()) != label)
    lines.Fail(n, "expected the line " + what + ", found " + ShownText(line));
  return FieldValue(lines, n, line.substr(label.size()), kValueShape, what, text);
}

// Reads the fields of a table line one after the other: each but the first
// follows a single blank and takes its leading blanks with it.
class TableLineScanner {
 public:
  TableLineScanner(const ReportLines& lines, long n) : lines_(lines), n_(n), line_(lines[n]) {}

  Extended Next(FieldShape shape, const char* column, std::string* text = nullptr) {
    std::string_view field = NextWord(column, true);
    return FieldValue(lines_, n_, field, shape, std::string("column ") + column, text);
  }
  // The reference code: 1 to 8 characters, no blank (a run stores blanks in
  // codes as "_").
  std::string NextCode() {
    const std::string_view word = NextWord("Ref", false);
    if (word.empty() || word.size() > 8)
      lines_.Fail(n_, "expected a reference code of 1 to 8 characters, found " + ShownText(word));
    for (char c : word) {
      if (static_cast<unsigned char>(c) < 33)
        lines_.Fail(n_, "the reference code " + ShownText(word) + " holds a control character");
      // A run stores the codes upper-cased, in printable ASCII.
      if (static_cast<unsigned char>(c) > 126)
        lines_.Fail(n_,
                    "the reference code " + ShownText(word) + " holds a byte that is not ASCII");
      if (c >= 'a' && c <= 'z')
        lines_.Fail(n_, "the reference code " + ShownText(word) +
                            " holds a lower-case letter; a run stores codes in upper case");
    }
    return std::string(word);
  }
  void ExpectEnd() const {
    if (pos_ != line_.size())
      lines_.Fail(n_, "unexpected text after the last column: " + ShownText(line_.substr(pos_)));
  }

 private:
  // The next field: after the separating blank (except at the start of the
  // line), its leading blanks when `padded`, then the characters up to the
  // next blank.
  std::string_view NextWord(const char* column, bool padded) {
    if (pos_ > 0) {
      if (pos_ >= line_.size() || line_[pos_] != ' ')
        lines_.Fail(n_, std::string("the line ends before column ") + column);
      ++pos_;
    }
    const std::size_t start = pos_;
    if (padded)
      while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ') ++pos_;
    return line_.substr(start, pos_ - start);
  }

  const ReportLines& lines_;
  long n_;
  std::string_view line_;
  std::size_t pos_ = 0;
};

ReportedMeasure TableLine(const ReportLines& lines, long n, bool excluded) {
  TableLineScanner scan(lines, n);
  ReportedMeasure m;
  m.line = n;
  m.epoch = scan.Next(kEpochShape, "Ep", &m.epochText);
  m.rhoObserved = scan.Next(kColumnShape, "Rho(obs)", &m.rhoText);
  m.thetaObserved = scan.Next(kColumnShape, "Theta(obs)", &m.thetaText);
  m.rhoComputed = scan.Next(kColumnShape, "Rho(c)");
  m.thetaComputed = scan.Next(kColumnShape, "Theta(c)");
  m.dRho = scan.Next(kColumnShape, "dRho");
  m.dTheta = scan.Next(kColumnShape, "dTheta");
  m.x = scan.Next(kColumnShape, "X");
  m.y = scan.Next(kColumnShape, "Y");
  if (excluded) {
    m.ref = scan.NextCode();
    m.weight = scan.Next(kColumnShape, "weight");
  }
  scan.ExpectEnd();
  // A run reads no measure beyond the bound, and a computed position is a
  // separation and an angle in [0, 360].
  const struct {
    Extended value;
    const char* column;
  } measured[] = {{m.epoch, "Ep"}, {m.rhoObserved, "Rho(obs)"}, {m.thetaObserved, "Theta(obs)"}};
  for (const auto& v : measured) {
    if (std::fabs(v.value) > kLargestMeasureValue)
      lines.Fail(n, std::string("a value of ") + v.column +
                        " beyond 1e9 in magnitude, the bound of a measure");
  }
  if (m.rhoComputed < 0) lines.Fail(n, "a computed separation (Rho(c)) below 0");
  if (m.thetaComputed < 0 || m.thetaComputed > 360)
    lines.Fail(n, "a computed position angle (Theta(c)) outside [0, 360]");
  // X and Y are rho sin theta and rho cos theta of the measure.
  if (std::fabs(m.x) > std::fabs(m.rhoObserved) + kTwoRoundings ||
      std::fabs(m.y) > std::fabs(m.rhoObserved) + kTwoRoundings)
    lines.Fail(n,
               "X or Y larger than the observed separation (X = rho sin theta, Y = rho cos "
               "theta)");
  if (excluded && m.weight < 0) lines.Fail(n, "a weight below 0");
  return m;
}

// The table lines from line n up to the next empty line; returns the line
// after that empty line.
long ReadTable(const ReportLines& lines, long n, bool excluded,
               std::vector<ReportedMeasure>* table) {
  const char* what = excluded ? "a line of excluded measures or an empty line"
                              : "a line of measures in use or an empty line";
  while (!lines.Expect(n, what).empty()) {
    table->push_back(TableLine(lines, n, excluded));
    ++n;
  }
  return n + 1;
}

}  // namespace

Report ParseReport(const std::string& name, std::string_view bytes) {
  Report report;
  report.path = name;
  const ReportLines lines(name, bytes);
  if (lines.count() == 0)
    lines.FailFile("is empty, as a run that stopped early left it; run orbit again");

  // The report of a run that had too few measures for an orbit.
  if (lines.count() <= 2 && lines[1].empty()) {
    lines.ExpectExactly(2, "", "the second empty line of a report without an orbit");
    report.kind = ReportKind::kNoOrbit;
    return report;
  }

  lines.ExpectExactly(1, " ", "a line of one blank, the start of a report");
  ReportMotion& m = report.motion;
  m.t0 = LabelledValue(lines, 2, "t0            =", &report.t0Text);
  m.rho0 = LabelledValue(lines, 3, "rho0          =");
  m.theta0 = LabelledValue(lines, 4, "theta0        =");
  m.rhoRate = LabelledValue(lines, 5, "rho t         =");
  m.thetaRate = LabelledValue(lines, 6, "theta t       =");
  m.curvatureRadius = LabelledValue(lines, 7, "rad.curvature =");
  m.radialVelocity = LabelledValue(lines, 8, "R V[\"/year]   =");
  m.mass = LabelledValue(lines, 9, "mass(pi=1)    =");
  lines.ExpectExactly(10, "", "an empty line after the apparent motion");

  ReportElements& el = report.elements;
  el.a = LabelledValue(lines, 11, "a    =");
  el.e = LabelledValue(lines, 12, "e    =");
  el.T = LabelledValue(lines, 13, "T    =");
  el.P = LabelledValue(lines, 14, "P    =");
  el.omega = LabelledValue(lines, 15, "omega=");
  el.node = LabelledValue(lines, 16, "Node =");
  el.i = LabelledValue(lines, 17, "i    =");
  lines.ExpectExactly(18, "", "an empty line after the elements");
  // What the formulas of the apparent motion and of the elements give.
  if (std::fabs(m.t0) > kLargestMeasureValue)
    lines.Fail(2, "t0 beyond 1e9 in magnitude, the bound of a measure");
  if (m.rho0 < 0) lines.Fail(3, "rho0 below 0");
  if (!Within(m.theta0, 0, 360)) lines.Fail(4, "theta0 outside [0, 360]");
  if (m.curvatureRadius < 0) lines.Fail(7, "a radius of curvature below 0");
  if (m.mass < 0) lines.Fail(9, "a mass below 0");
  if (el.a < 0) lines.Fail(11, "a below 0");
  if (!Within(el.omega, 0, 360)) lines.Fail(15, "omega outside [0, 360]");
  if (!Within(el.node, 0, 180))
    lines.Fail(16, "a node outside [0, 180] (a report's is at most 180)");
  if (!Within(el.i, 0, 180)) lines.Fail(17, "i outside [0, 180]");

  if (el.e > kLargestReportedEccentricity) {
    lines.ExpectExactly(19, "", "the end of the report (e exceeds 10: no fit measures)");
    lines.ExpectExactly(20, "", "the end of the report (e exceeds 10: no fit measures)");
    if (lines.count() > 20) lines.Fail(21, "text after the end of a report whose e exceeds 10");
    report.kind = ReportKind::kCutShort;
    return report;
  }
  if (lines.count() >= 19 && lines[19].empty())
    lines.Fail(19, "the report ends after the elements, which only an e above 10 does");

  const std::string_view rmsLine = lines.Expect(19, "\"RMS=\"");
  if (rmsLine.substr(0, 4) != "RMS=")
    lines.Fail(19, "expected the line \"RMS=\", found " + ShownText(rmsLine));
  if (rmsLine.substr(4) != kUndefinedRms)
    report.rms = FieldValue(lines, 19, rmsLine.substr(4), kValueShape, "\"RMS=\"");
  lines.ExpectExactly(20, "", "an empty line after RMS");
  lines.ExpectExactly(21, "RMS", "the line \"RMS\"");
  report.rmsAll = LabelledValue(lines, 22, "all obs.=");
  lines.ExpectExactly(23, "", "an empty line after \"all obs.=\"");
  if ((report.rms && *report.rms < 0) || report.rmsAll < 0)
    lines.Fail(report.rmsAll < 0 ? 22 : 19, "a root mean square below 0");
  lines.ExpectExactly(24, kResidualTableHeader, "the header of the table of measures");

  long n = ReadTable(lines, 25, false, &report.inUse);
  lines.ExpectExactly(n, "excluded:", "the line \"excluded:\"");
  n = ReadTable(lines, n + 1, true, &report.excluded);
  lines.ExpectExactly(n, "", "the second empty line at the end of the report");
  if (lines.count() > n) lines.Fail(n + 1, "text after the end of the report");

  const std::size_t measures = report.inUse.size() + report.excluded.size();
  if (measures > static_cast<std::size_t>(kMaxStored) || measures < 4) {
    lines.FailFile("lists " + std::to_string(measures) +
                   " measures in its tables; a report lists 4 to " + std::to_string(kMaxStored));
  }
  if (report.inUse.empty() && report.rms)
    lines.Fail(19, "RMS has a value although no measure is in use");
  // Every weight is above 0, so RMS is undefined only without a measure in use.
  if (!report.inUse.empty() && !report.rms)
    lines.Fail(19, "RMS is undefined although measures are in use");
  // Weights are scaled to a mean of 1 over the measures.
  for (const ReportedMeasure& x : report.excluded) {
    if (x.weight > static_cast<Extended>(measures) + kTwoRoundings)
      lines.Fail(x.line, "a weight above the number of measures (" + std::to_string(measures) +
                             "), which weights of a mean of 1 cannot reach");
  }
  report.kind = ReportKind::kComplete;
  return report;
}

Report ReadReport(const std::string& path) { return ParseReport(path, ReadAllBytes(path)); }
