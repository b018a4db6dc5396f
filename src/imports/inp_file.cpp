#include "imports/inp_file.hpp"

#include <algorithm>
#include <cctype>

#include "observations/observation_reader.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"
#include "pair/pair_info.hpp"
#include "platform/text_reader.hpp"
#include "text/output_text.hpp"
#include "text/shown_text.hpp"
#include "text/text_lines.hpp"

namespace {

constexpr Extended kBesselianYearDays = 365.242198781L;
// The sigmas a position may have, arcsec: within them 1/sigma^2 and the
// scaled weights of any mix of them stay normal numbers for the tables.
constexpr Extended kSmallestSigma = 1e-9L;
constexpr Extended kLargestSigma = 1e9L;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The header's keys and the names of pair.txt's start values.
const std::map<std::string, std::string>& ElementKeys() {
  static const std::map<std::string, std::string> keys = {
      {"P", "P"}, {"T", "T"},         {"e", "e"},   {"a", "a"},   {"W", "Node"},
      {"w", "omega"}, {"i", "i"},     {"K1", "K1"}, {"K2", "K2"}, {"V0", "V0"}};
  return keys;
}

Extended Number(const std::string& file, long line, std::string_view text, const char* what) {
  Extended x = 0;
  if (!ParseDecimalReal(text, &x))
    StopOnDataLine(file, line, ShownText(text, 40) + " is not a number (" + what + ")");
  return x;
}

// "0.0015I1" as "0.0015": the tag may touch the sigma.
std::string_view WithoutTag(std::string_view sigma) {
  const std::size_t tag = sigma.find_first_of("Ii");
  return tag == std::string_view::npos ? sigma : sigma.substr(0, tag);
}

bool IsVelocityTag(std::string_view field) { return field.size() >= 2 && field[0] == 'V'; }

void ReadHeader(InpFile& inp, long line, const std::vector<std::string_view>& f) {
  const std::string key(f[0]);
  if (f.size() < 2)
    StopOnDataLine(inp.source, line, "the header key " + ShownText(key, 40) + " has no value");
  if (key == "Object:") {
    std::string name;
    for (std::size_t k = 1; k < f.size(); ++k) {
      if (k > 1) name += ' ';
      name.append(f[k]);
    }
    // pair.txt keeps it: text an output shows as it is, of a bounded length.
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
      return static_cast<unsigned char>(c) < 32 || c == 127;
    });
    if (control || OutputText(name) != name || CharacterCount(name) > kLongestName)
      StopOnDataLine(inp.source, line,
                     "a name (Object:) is text of at most " + std::to_string(kLongestName) +
                         " characters without control characters: " + ShownText(name, 40));
    inp.name = name;
  } else if (key == "R.A.:" || key == "RA:") {
    inp.raHours = Number(inp.source, line, f[1], "the right ascension in hours");
    if (!(*inp.raHours >= 0 && *inp.raHours < 24))
      StopOnDataLine(inp.source, line, "a right ascension is 0 ... 24 hours (below 24)");
  } else if (key == "Dec:") {
    inp.decDegrees = Number(inp.source, line, f[1], "the declination in degrees");
    if (!(*inp.decDegrees >= -90 && *inp.decDegrees <= 90))
      StopOnDataLine(inp.source, line, "a declination is -90 ... +90 degrees");
  } else if (const auto e = ElementKeys().find(key); e != ElementKeys().end()) {
    const Extended value = Number(inp.source, line, f[1], "an element");
    if (inp.elementsLine == 0) inp.elementsLine = line;
    const bool days = f.size() > 2 && (f[2] == "d" || f[2] == "days");
    inp.elements[e->second] =
        key == "P" && days ? FormatTrimmedFixed(value / kBesselianYearDays, 9) : std::string(f[1]);
  } else {
    StopOnDataLine(inp.source, line,
                   "not a header key of the layout (Object:, R.A.:, RA:, Dec:, P, T, e, a, W, w, "
                   "i, K1, K2, V0): " + ShownText(key, 40));
  }
}

}  // namespace

InpFile ParseInpFile(const std::string& name, std::string_view bytes) {
  InpFile inp;
  inp.source = name;
  bool measures = false;  // the header ends at the first comment or measure
  const std::vector<std::string_view> lines = TextLines(bytes);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const long line = static_cast<long>(k + 1);
    const std::string_view text = Trimmed(lines[k]);
    if (text.empty()) continue;
    if (text[0] == 'C' && (text.size() == 1 || text[1] == ' ' || text[1] == '\t')) {
      ++inp.comments;
      measures = true;
      continue;
    }
    const std::vector<std::string_view> f = BlankSeparatedFields(text);
    Extended first = 0;
    if (!ParseDecimalReal(f[0], &first)) {
      if (measures) StopOnDataLine(name, line, "neither a measure nor a comment (C)");
      ReadHeader(inp, line, f);
      continue;
    }
    measures = true;
    if (f.size() >= 4 && IsVelocityTag(f[3])) {
      InpVelocity v{line, std::string(f[0]), std::string(f[1]), std::string(f[2]),
                    std::string(f[3]), ""};
      // rv.txt reads a time of days by its size: the import keeps it as written.
      if (!((first >= 10000 && first <= 99999) || first >= 2400000))
        StopOnDataLine(name, line,
                       "the time of a velocity is JD - 2400000 (10000 ... 99999) or a Julian "
                       "date (from 2400000)");
      Number(name, line, f[1], "the velocity");
      if (Number(name, line, f[2], "the velocity's sigma") < 0)
        StopOnDataLine(name, line, "the velocity's sigma is below 0");
      if (f.size() > 4) {
        const auto at = static_cast<std::size_t>(f[4].data() - text.data());
        v.rest = std::string(Trimmed(text.substr(at)));
      }
      inp.velocities.push_back(v);
      continue;
    }
    if (f.size() < 4)
      StopOnDataLine(name, line, "a position line is \"epoch theta rho sigma I1\"");
    InpPosition p{line, std::string(f[0]), std::string(f[1]), std::string(f[2]),
                  std::string(WithoutTag(f[3])), 0};
    // The values a run takes, so that input.txt is read as it is written.
    const Extended values[] = {first, Number(name, line, f[1], "theta"),
                               Number(name, line, f[2], "rho")};
    for (const Extended x : values)
      if (!(x >= -kLargestMeasureValue && x <= kLargestMeasureValue))
        StopOnDataLine(name, line, "a value of a position is beyond 1e9 in magnitude");
    p.sigmaValue = Number(name, line, p.sigma, "the sigma");
    if (!(p.sigmaValue > 0)) StopOnDataLine(name, line, "the sigma of a position is above 0");
    if (p.sigmaValue < kSmallestSigma || p.sigmaValue > kLargestSigma)
      StopOnDataLine(name, line, "the sigma of a position is 1e-9 ... 1e9 arcsec");
    inp.positions.push_back(p);
  }
  if (inp.positions.empty()) StopRun(RunErrorCode::kDataError, name + " holds no position");
  return inp;
}
