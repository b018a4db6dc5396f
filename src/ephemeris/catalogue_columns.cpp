#include "ephemeris/catalogue_columns.hpp"

#include <algorithm>

#include "text/number_text.hpp"
#include "platform/number_format.hpp"

namespace {

// A line of fixed columns being filled, blank where nothing is put.
class ColumnLine {
 public:
  // Puts the text so that it ends in `lastColumn` (1-based), widening the
  // line as needed; a text longer than the room before it starts at column 1.
  void PutEndingAt(std::size_t lastColumn, const std::string& text) {
    const std::size_t first = text.size() < lastColumn ? lastColumn - text.size() : 0;
    PutAt(first + 1, text);
  }
  void PutAt(std::size_t column, const std::string& text) {
    if (line_.size() < column - 1 + text.size()) line_.resize(column - 1 + text.size(), ' ');
    for (std::size_t k = 0; k < text.size(); ++k) line_[column - 1 + k] = text[k];
  }
  // The line with its trailing blanks removed and a line feed.
  std::string Finish() const {
    std::string s = line_;
    s.erase(s.find_last_not_of(' ') + 1);
    s += '\n';
    return s;
  }

 private:
  std::string line_;
};

// The catalogue ephemeris layout's columns.
constexpr std::size_t kWdsColumn = 1;
constexpr std::size_t kNameColumn = 13;
constexpr std::size_t kNameWidth = 14;
constexpr std::size_t kGradeColumn = 30;
constexpr std::size_t kReferenceColumn = 37;
constexpr std::size_t kFirstThetaEnd = 54;
constexpr std::size_t kFirstRhoEnd = 61;
constexpr std::size_t kEpochEnd = 57;
constexpr std::size_t kEpochSpacing = 15;

// The designation the layouts show as the pair's name.
std::string NameColumn(const EphemerisOrbit& orbit) {
  const std::string& name = !orbit.discoverer.empty() ? orbit.discoverer : orbit.name;
  return name.substr(0, kNameWidth);
}

std::string ThetaText(Extended theta) { return FormatPositionAngle(theta, 0, 1); }
std::string RhoText(Extended rho) { return FormatFixed(rho, 0, 3); }

// The circulars' ephemeris after column `end`: each row's epoch, theta and
// rho ending 8, 7 and 7 columns further on.
void PutCircularEphemeris(ColumnLine& line, std::size_t end,
                          const std::vector<EphemerisRow>& rows) {
  for (const EphemerisRow& row : rows) {
    line.PutEndingAt(end += 8, FormatEpoch(row.epoch, 1));
    line.PutEndingAt(end += 7, ThetaText(row.theta));
    line.PutEndingAt(end += 7, RhoText(row.rho));
  }
}

// The epochs of the first orbit head the columns; every orbit of one
// output has the same epochs.
const std::vector<EphemerisRow>& HeadingRows(const std::vector<OrbitEphemeris>& orbits) {
  static const std::vector<EphemerisRow> none;
  return orbits.empty() ? none : orbits.front().ephemeris.rows;
}

// A value of a catalogue line as the circular shows it.
std::string ElementText(const std::optional<CatalogueNumber>& n) {
  return n ? CatalogueNumberText(*n) : ".";
}

}  // namespace

std::string CatalogueEphemerisLayout(const std::vector<OrbitEphemeris>& orbits) {
  const std::vector<EphemerisRow>& heading = HeadingRows(orbits);
  std::string names = "   WDS        Name         Grade    Reference";
  ColumnLine epochs;
  for (std::size_t k = 0; k < heading.size(); ++k) {
    names += "     Theta  Rho";
    epochs.PutEndingAt(kEpochEnd + k * kEpochSpacing, FormatEpoch(heading[k].epoch, 0));
  }
  std::string text = names + "\n" + epochs.Finish() + "\n";
  for (const OrbitEphemeris& o : orbits) {
    ColumnLine line;
    line.PutAt(kWdsColumn, o.orbit.wds);
    line.PutAt(kNameColumn, NameColumn(o.orbit));
    line.PutAt(kGradeColumn, std::string(1, o.orbit.grade));
    line.PutAt(kReferenceColumn, o.orbit.reference);
    for (std::size_t k = 0; k < o.ephemeris.rows.size(); ++k) {
      const EphemerisRow& row = o.ephemeris.rows[k];
      line.PutEndingAt(kFirstThetaEnd + k * kEpochSpacing, ThetaText(row.theta));
      line.PutEndingAt(kFirstRhoEnd + k * kEpochSpacing, RhoText(row.rho));
    }
    text += line.Finish();
  }
  return text;
}

std::string CircularEphemeris(const std::vector<OrbitEphemeris>& orbits) {
  std::string text = "WDS         Name          ";
  for (std::size_t k = 0; k < HeadingRows(orbits).size(); ++k) text += "   Epoch  Theta    Rho";
  text += '\n';
  for (const OrbitEphemeris& o : orbits) {
    ColumnLine line;
    line.PutAt(1, o.orbit.wds);
    line.PutAt(13, NameColumn(o.orbit));
    PutCircularEphemeris(line, 26, o.ephemeris.rows);
    text += line.Finish();
  }
  return text;
}

std::string CatalogueLines(const std::vector<CatalogueOrbit>& orbits) {
  std::string text;
  for (const CatalogueOrbit& o : orbits) text += FormatCatalogueLine(o) + "\n";
  return text;
}

std::string CircularBlock(const CatalogueOrbit& o, const Ephemeris& ephemeris) {
  struct Column {
    const CatalogueElement& element;
    std::string unit;   // shown right after the value's last digit
    std::size_t width;  // of the value and the blanks before it
  };
  auto unitOf = [](char unit, char usual) {
    return unit == usual ? std::string() : std::string(1, unit);
  };
  const Column columns[] = {
      {o.period, unitOf(static_cast<char>(o.periodUnit), 'y'), 12},
      {o.axis, unitOf(static_cast<char>(o.axisUnit), 'a'), 10},
      {o.inclination, "", 9},
      {o.node, o.nodeQuadrantUnknown ? "*" : "", 9},
      {o.periastron, unitOf(static_cast<char>(o.periastronUnit), 'y'), 13},
      {o.eccentricity, "", 9},
      {o.omega, "", 9},
  };
  ColumnLine values;
  ColumnLine errors;
  values.PutAt(1, o.wds);
  values.PutAt(12, o.discoverer);
  std::size_t end = 25;
  for (const Column& c : columns) {
    const std::string value = ElementText(c.element.value);
    // A value wider than its column pushes the rest to the right; each
    // error ends under the last digit of its value, the unit letters stand
    // in a column of their own.
    end = std::max(end + c.width, end + value.size() + 1);
    values.PutEndingAt(end, value);
    values.PutAt(end + 1, c.unit);
    if (c.element.error) errors.PutEndingAt(end, CatalogueNumberText(*c.element.error));
    end += 1;
  }
  values.PutAt(end + 3, o.reference);
  PutCircularEphemeris(values, end + 3 + 8, ephemeris.rows);
  return values.Finish() + errors.Finish();
}
