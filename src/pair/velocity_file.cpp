/*
 * Parses radial velocity lines into measures whose times are all brought to both a Julian date and
 * a Besselian year. ParseVelocityFile goes over the lines twice: first for the comment that sets
 * the scale, then for the velocities, because that scale decides how ReadTime converts a time of
 * five digits. Malformed lines stop the run through StopOnDataLine, while lines with an unknown
 * tag are only collected in the skipped list. The remaining functions turn scales and components
 * into text for outputs.
 */
#include "pair/velocity_file.hpp"

#include <algorithm>
#include <array>

#include "text/shown_text.hpp"
#include "text/text_lines.hpp"
#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

constexpr Extended kJulianDateOfBesselian1900 = 2415020.31352L;
constexpr Extended kBesselianYearDays = 365.242198781L;
constexpr Extended kReducedJulianOffset = 2400000;
constexpr Extended kModifiedJulianOffset = 2400000.5L;

// The match is exact and minds case, so "Va+b" or "VA" gives nothing, which makes the caller skip
// the line instead of stopping.
std::optional<VelocityComponent> ComponentOfTag(std::string_view tag) {
  for (const char* primary : {"A", "a", "Va", "1"})
    if (tag == primary) return VelocityComponent::kPrimary;
  for (const char* secondary : {"B", "b", "Vb", "2"})
    if (tag == secondary) return VelocityComponent::kSecondary;
  return std::nullopt;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The scale a "# time: NAME" comment names, or nothing for another comment.
// Stops on a scale it does not know.
std::optional<bool> ModifiedJulianComment(const std::string& name, long line,
                                          std::string_view text) {
  // The caller must have found a "#" in the text. Splitting after it makes "#time: MJD" and "#
  // time: MJD" equal, while "# time : MJD" yields the field "time" and passes as an ordinary
  // comment.
  const std::vector<std::string_view> fields = BlankSeparatedFields(text.substr(text.find('#') + 1));
  if (fields.empty() || Lower(fields[0]) != "time:") return std::nullopt;
  // A bare "# time:" leaves the scale empty, which matches neither name and so reaches the stop
  // below.
  const std::string scale = fields.size() >= 2 ? Lower(fields[1]) : "";
  if (scale == "mjd") return true;
  if (scale == "jd") return false;
  StopOnDataLine(name, line,
                 "\"# time:\" names the scale of times of 10000 ... 99999: MJD (JD - 2400000.5) "
                 "or JD (JD - 2400000, the default)");
}

bool IsComment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  // The npos test must come first: a blank line has no character to index, and it counts as a
  // comment here.
  return first == std::string_view::npos || line[first] == '#';
}

// The time's scale and Julian date; stops for a time in no range.
void ReadTime(const std::string& name, long line, bool modifiedJulian, VelocityMeasure& m) {
  // The ranges leave gaps, so 5000 or 150000 stops the run. A time of 50000 becomes 2450000.5 with
  // the MJD comment and 2450000 without it.
  const Extended t = m.time;
  if (t >= 2400000) {
    m.scale = VelocityTimeScale::kJulianDate;
    m.julianDate = t;
  } else if (t >= 10000 && t <= 99999) {
    m.scale = modifiedJulian ? VelocityTimeScale::kModifiedJulianDate
                             : VelocityTimeScale::kReducedJulianDate;
    m.julianDate = t + (modifiedJulian ? kModifiedJulianOffset : kReducedJulianOffset);
  } else if (t >= 1000 && t <= 2999) {
    m.scale = VelocityTimeScale::kBesselianYear;
    m.julianDate = JulianDateOfBesselianYear(t);
  } else {
    StopOnDataLine(name, line,
                   "the time is a Julian date (from 2400000), JD - 2400000 or MJD (10000 ... "
                   "99999) or a Besselian year (1000 ... 2999)");
  }
  // A time given as a Besselian year is kept as it stands, which spares it the rounding of a trip
  // through the Julian date and back.
  m.epoch = m.scale == VelocityTimeScale::kBesselianYear ? t
                                                          : BesselianYearOfJulianDate(m.julianDate);
}

}  // namespace

Extended BesselianYearOfJulianDate(Extended julianDate) {
  return 1900 + (julianDate - kJulianDateOfBesselian1900) / kBesselianYearDays;
}

Extended JulianDateOfBesselianYear(Extended year) {
  return kJulianDateOfBesselian1900 + (year - 1900) * kBesselianYearDays;
}

VelocityFile ParseVelocityFile(const std::string& name, std::string_view bytes) {
  VelocityFile file;
  file.path = name;
  const std::vector<std::string_view> lines = TextLines(bytes);
  // The scale of the whole file, wherever its line stands.
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (IsComment(lines[k]) && lines[k].find('#') != std::string_view::npos)
      if (const auto modified = ModifiedJulianComment(name, static_cast<long>(k + 1), lines[k]))
        file.modifiedJulian = *modified;

  // By now the scale is settled for every line, even those above the "# time:" comment; if several
  // such comments stand in the file, the last one holds.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const long line = static_cast<long>(k + 1);
    if (IsComment(lines[k])) continue;
    const std::vector<std::string_view> fields = BlankSeparatedFields(lines[k]);
    if (fields.size() < 3)
      StopOnDataLine(name, line, "a velocity line is \"time V sigma COMPONENT\" (km/s)");
    VelocityMeasure m;
    m.line = line;
    if (!ParseDecimalReal(fields[0], &m.time))
      StopOnDataLine(name, line, ShownText(fields[0], 40) + " is not a number (the time)");
    if (!ParseDecimalReal(fields[1], &m.velocity))
      StopOnDataLine(name, line, ShownText(fields[1], 40) + " is not a number (the velocity)");
    std::size_t tagField = 2;
    Extended sigma = 0;
    // A third field that reads as a number is sigma and moves the tag to the fourth field;
    // otherwise the third field is itself the tag and m.sigma stays empty, which differs from a
    // sigma of 0.
    if (ParseDecimalReal(fields[2], &sigma)) {
      if (sigma < 0) StopOnDataLine(name, line, "the velocity's sigma is below 0");
      m.sigma = sigma;
      tagField = 3;
    }
    if (tagField >= fields.size())
      StopOnDataLine(name, line, "no component (A or B) after the velocity's sigma");
    // The time is checked before the tag, so a line that would be skipped for its tag still stops
    // the run when its time is in no range.
    ReadTime(name, line, file.modifiedJulian, m);
    const auto component = ComponentOfTag(fields[tagField]);
    if (!component) {
      file.skipped.push_back({line, std::string(fields[tagField])});
      continue;
    }
    m.component = *component;
    file.measures.push_back(m);
  }
  return file;
}

std::optional<VelocityFile> ReadVelocityFile(const PairFolder& folder) {
  const std::string path = folder.PathOf(kVelocityFileName);
  const auto bytes = ReadAllBytesIfExists(folder.directory + "/" + kVelocityFileName);
  if (!bytes) return std::nullopt;
  return ParseVelocityFile(path, *bytes);
}

std::string TimeScaleName(VelocityTimeScale scale) {
  switch (scale) {
    case VelocityTimeScale::kJulianDate:
      return "JD";
    case VelocityTimeScale::kReducedJulianDate:
      return "JD - 2400000";
    case VelocityTimeScale::kModifiedJulianDate:
      return "MJD = JD - 2400000.5";
    case VelocityTimeScale::kBesselianYear:
      // Leaves the switch for the return at the end, so the function returns a name whatever value
      // it is given.
      break;
  }
  return "Besselian year";
}

std::string TimeScalesText(const VelocityFile& file) {
  constexpr std::array<VelocityTimeScale, 4> kScales = {
      VelocityTimeScale::kJulianDate, VelocityTimeScale::kReducedJulianDate,
      VelocityTimeScale::kModifiedJulianDate, VelocityTimeScale::kBesselianYear};
  std::string text;
  // The fixed order of kScales, not the order of the lines, sets the order of the text: 2 full
  // Julian dates and 78 reduced ones give "JD (2 velocities); JD - 2400000 (78 velocities)".
  // Skipped lines are not counted.
  for (VelocityTimeScale scale : kScales) {
    const auto n = std::count_if(file.measures.begin(), file.measures.end(),
                                 [scale](const VelocityMeasure& m) { return m.scale == scale; });
    if (n == 0) continue;
    if (!text.empty()) text += "; ";
    text += TimeScaleName(scale) + " (" + std::to_string(n) +
            (n == 1 ? " velocity)" : " velocities)");
  }
  return text.empty() ? "no velocities" : text;
}

const char* ComponentLetter(VelocityComponent component) {
  return component == VelocityComponent::kPrimary ? "A" : "B";
}
