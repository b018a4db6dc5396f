// The reader of orbit-catalogue lines: a file of lines, its header block
// skipped. Every orbit it accepts holds only what a catalogue line can
// hold, and is written and read back to the same orbit.
#include <cmath>
#include <cstdint>
#include <string>

#include "catalogue/catalogue_line.hpp"
#include "fuzz_support.hpp"

namespace {

// An empty string passes too, so a caller that needs a certain number of digits must check the
// length itself.
bool Digits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A number of a field of `width` columns within [low, high] (the high end
// excluded when `open`).
void CheckNumber(const std::optional<CatalogueNumber>& n, std::size_t width, Extended low,
                 Extended high, bool open, const char* what) {
  // A blank field has no number and nothing to check.
  if (!n) return;
  // Needed beside the range check: where the upper bound is HUGE_VALL and closed, an infinite
  // value would pass the comparison.
  FUZZ_CHECK(std::isfinite(n->value), what);
  FUZZ_CHECK(n->value >= low && (open ? n->value < high : n->value <= high), what);
  // The sign is checked before the cast, which would turn a negative count into a huge one. The
  // point takes a column of its own, so a field of 9 columns holds at most 8 decimals.
  FUZZ_CHECK(n->decimals >= 0 && static_cast<std::size_t>(n->decimals) < width, what);
  FUZZ_CHECK(CatalogueNumberText(*n).size() <= width, what);
}

// The range given applies to the value alone; an error has its own width and need only be finite
// and not negative.
void CheckElement(const CatalogueElement& e, std::size_t width, std::size_t errorWidth,
                  Extended low, Extended high, bool open, const char* what) {
  CheckNumber(e.value, width, low, high, open, what);
  CheckNumber(e.error, errorWidth, 0, HUGE_VALL, false, what);
}

void CheckOrbit(const CatalogueOrbit& o) {
  // As a bound this means no limit, since CheckNumber refuses infinities separately.
  constexpr Extended kAny = HUGE_VALL;
  // The text and the two coordinates stand or fall together: either all three are absent, or the
  // text fills its 18 columns and both numbers were read from it.
  if (o.position.empty()) {
    FUZZ_CHECK(!o.raDegrees && !o.decDegrees, "no position without its text");
  } else {
    FUZZ_CHECK(o.position.size() == 18 && o.raDegrees && o.decDegrees, "a position of 18 columns");
    FUZZ_CHECK(*o.raDegrees >= 0 && *o.raDegrees < 360, "a right ascension in [0, 360)");
    FUZZ_CHECK(*o.decDegrees >= -90 && *o.decDegrees <= 90, "a declination in [-90, 90]");
  }
  // The length is tested first, so the index 5 and the substrings are within the string, and the
  // part from column 6 on is known to have 4 characters.
  FUZZ_CHECK(o.wds.empty() || (o.wds.size() == 10 && Digits(o.wds.substr(0, 5)) &&
                               (o.wds[5] == '+' || o.wds[5] == '-') && Digits(o.wds.substr(6))),
             "a WDS designation of 5 digits, a sign and 4 digits");
  FUZZ_CHECK(o.discoverer.size() <= 14 && o.reference.size() <= 8 && o.figureFile.size() <= 18,
             "designations within their columns");
  FUZZ_CHECK(!o.ads || (*o.ads > 0 && *o.ads <= 99999), "an ADS number of 5 digits");
  FUZZ_CHECK(!o.hd || (*o.hd > 0 && *o.hd <= 999999), "an HD number of 6 digits");
  FUZZ_CHECK(!o.hip || (*o.hip > 0 && *o.hip <= 999999), "a HIP number of 6 digits");
  // A component's letters only after a number, within the field and the
  // blank column after it.
  FUZZ_CHECK(o.adsLetters.empty() || (o.ads && std::to_string(*o.ads).size() +
                                                      o.adsLetters.size() <= 6),
             "the letters of an ADS number");
  // The number and its letters share 7 columns, so a number of 6 digits leaves room for one letter
  // and one of 4 digits for three.
  FUZZ_CHECK(o.hdLetters.empty() || (o.hd && std::to_string(*o.hd).size() +
                                                     o.hdLetters.size() <= 7),
             "the letters of an HD number");
  FUZZ_CHECK(o.hipLetters.empty() || (o.hip && std::to_string(*o.hip).size() +
                                                       o.hipLetters.size() <= 7),
             "the letters of a HIP number");
  // A magnitude's number may take the columns of the flags it lacks.
  CheckNumber(o.magnitude1.value, 7, -kAny, kAny, false, "the first magnitude");
  CheckNumber(o.magnitude2.value, 7, -kAny, kAny, false, "the second magnitude");

  // Each element and error may take the blank column to its left.
  CheckElement(o.period, 12, 11, 0, kAny, false, "P");
  // The range in CheckElement includes its lower end, so a period of 0 has to be refused here.
  FUZZ_CHECK(!o.period.value || o.period.value->value > 0, "P above 0");
  CheckElement(o.axis, 10, 9, -kAny, kAny, false, "a");
  // A negative axis is let through by the range above; only zero is refused.
  FUZZ_CHECK(!o.axis.value || o.axis.value->value != 0, "a not 0");
  CheckElement(o.inclination, 9, 9, 0, 180, false, "i in [0, 180]");
  CheckElement(o.node, 9, 9, 0, 360, false, "the node in [0, 360]");
  CheckElement(o.periastron, 13, 11, 0, kAny, false, "T");
  CheckElement(o.eccentricity, 9, 9, 0, kAny, false, "e not negative");
  CheckElement(o.omega, 9, 9, 0, 360, false, "omega in [0, 360]");
  // The enumerators have the unit letters as their values, hence the cast. The string searched
  // holds just those letters and no terminator, so a zero value fails as well.
  FUZZ_CHECK(std::string("ydch").find(static_cast<char>(o.periodUnit)) != std::string::npos,
             "a unit of P");
  FUZZ_CHECK(std::string("am").find(static_cast<char>(o.axisUnit)) != std::string::npos,
             "a unit of a");
  FUZZ_CHECK(std::string("yd").find(static_cast<char>(o.periastronUnit)) != std::string::npos,
             "a unit of T");

  FUZZ_CHECK(!o.equinox || (*o.equinox >= 1000 && *o.equinox <= 9999), "an equinox of 4 digits");
  FUZZ_CHECK(!o.lastObservation || (*o.lastObservation >= 1000 && *o.lastObservation <= 9999),
             "a last observation of 4 digits");
  // The blank is among the grades allowed, while 6 and 7 are not.
  FUZZ_CHECK(std::string(" 1234589").find(o.grade) != std::string::npos, "a grade");
}

// Two absent numbers are the same. The decimals count as well as the value, so 1.5 written back as
// 1.50 is a difference. The values are compared exactly, without a tolerance.
bool SameNumber(const std::optional<CatalogueNumber>& a, const std::optional<CatalogueNumber>& b) {
  return a.has_value() == b.has_value() &&
         (!a || (a->value == b->value && a->decimals == b->decimals));
}

bool SameElement(const CatalogueElement& a, const CatalogueElement& b) {
  return SameNumber(a.value, b.value) && SameNumber(a.error, b.error);
}

// Compares field by field, so a field added to CatalogueOrbit must be added here too, or its loss
// in writing and reading back would go unnoticed.
bool SameOrbit(const CatalogueOrbit& a, const CatalogueOrbit& b) {
  return a.position == b.position && a.raDegrees == b.raDegrees && a.decDegrees == b.decDegrees &&
         a.wds == b.wds && a.discoverer == b.discoverer && a.ads == b.ads && a.hd == b.hd &&
         a.hip == b.hip && a.adsLetters == b.adsLetters && a.hdLetters == b.hdLetters &&
         a.hipLetters == b.hipLetters && SameNumber(a.magnitude1.value, b.magnitude1.value) &&
         a.magnitude1.before == b.magnitude1.before && a.magnitude1.after == b.magnitude1.after &&
         SameNumber(a.magnitude2.value, b.magnitude2.value) &&
         a.magnitude2.before == b.magnitude2.before && a.magnitude2.after == b.magnitude2.after &&
         SameElement(a.period, b.period) && a.periodUnit == b.periodUnit &&
         SameElement(a.axis, b.axis) && a.axisUnit == b.axisUnit &&
         SameElement(a.inclination, b.inclination) && SameElement(a.node, b.node) &&
         a.nodeQuadrantUnknown == b.nodeQuadrantUnknown &&
         SameElement(a.periastron, b.periastron) && a.periastronUnit == b.periastronUnit &&
         SameElement(a.eccentricity, b.eccentricity) && SameElement(a.omega, b.omega) &&
         a.equinox == b.equinox && a.lastObservation == b.lastObservation && a.grade == b.grade &&
         a.notes == b.notes && a.reference == b.reference && a.figureFile == b.figureFile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input is not terminated and may contain zero bytes, so the string is built from its size.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<CatalogueOrbit> orbits;
  // Text that the reader refuses is an ordinary outcome and ends this input; the checks below
  // apply to accepted text only.
  if (StopsTheRun([&] { orbits = ParseCatalogueText(bytes, "fuzz.txt"); })) return 0;
  FUZZ_CHECK(!orbits.empty(), "an accepted text holds an orbit line");
  for (const CatalogueOrbit& orbit : orbits) {
    // Checked before the round trip, so that an orbit read wrongly is reported as such and not as
    // a fault of the writer.
    CheckOrbit(orbit);
    std::string line;
    FUZZ_CHECK(!StopsTheRun([&] { line = FormatCatalogueLine(orbit); }),
               "every orbit read can be written");
    // A line may be shorter than the full width, but not longer.
    FUZZ_CHECK(line.size() <= kCatalogueLineWidth, "a written line within 264 columns");
    // Made anew for each orbit, so that a field the reader leaves unset cannot keep the value of
    // the orbit before.
    CatalogueOrbit again;
    FUZZ_CHECK(!StopsTheRun([&] { again = ParseCatalogueLine(line, "written", 1); }),
               "every line written reads back");
    FUZZ_CHECK(SameOrbit(orbit, again), "a line written reads back to the same orbit");
  }
  // libFuzzer expects 0 from an input that was run to its end.
  return 0;
}
