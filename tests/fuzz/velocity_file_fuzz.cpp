// The reader of rv.txt: every velocity it accepts is a finite number, of a
// time in one of the scales the file may use and of component A or B, in
// line order; a sigma it keeps is finite and not below 0; whatever it
// refuses, it stops with the data error and a message of one line that a
// terminal shows as it is.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.hpp"
#include "output_checks.hpp"
#include "pair/velocity_file.hpp"

namespace {

bool IsScale(VelocityTimeScale scale) {
  switch (scale) {
    case VelocityTimeScale::kJulianDate:
    case VelocityTimeScale::kReducedJulianDate:
    case VelocityTimeScale::kModifiedJulianDate:
    case VelocityTimeScale::kBesselianYear:
      return true;
  }
  return false;
}

// The range of times of each scale, as the file's comment says they are read.
bool TimeFitsScale(Extended t, VelocityTimeScale scale, bool modifiedJulian) {
  switch (scale) {
    case VelocityTimeScale::kJulianDate:
      return t >= 2400000;
    case VelocityTimeScale::kReducedJulianDate:
      return !modifiedJulian && t >= 10000 && t <= 99999;
    case VelocityTimeScale::kModifiedJulianDate:
      return modifiedJulian && t >= 10000 && t <= 99999;
    case VelocityTimeScale::kBesselianYear:
      return t >= 1000 && t <= 2999;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  VelocityFile file;
  try {
    file = ParseVelocityFile("rv.txt", bytes);
  } catch (const RunStop& stop) {
    FUZZ_CHECK(stop.status() == 65, "rv.txt stops with the data error");
    FUZZ_CHECK(IsTerminalSafeLine(stop.message()), "the message shows every byte escaped");
    return 0;
  }
  long previous = 0;
  for (const VelocityMeasure& m : file.measures) {
    FUZZ_CHECK(m.line > previous, "velocities come in line order, one a line");
    previous = m.line;
    FUZZ_CHECK(std::isfinite(m.time) && std::isfinite(m.julianDate) && std::isfinite(m.epoch),
               "the time, its Julian date and its epoch are finite");
    FUZZ_CHECK(std::isfinite(m.velocity), "the velocity is finite");
    FUZZ_CHECK(!m.sigma || (std::isfinite(*m.sigma) && *m.sigma >= 0),
               "a sigma is finite and not below 0");
    FUZZ_CHECK(IsScale(m.scale), "the time scale is one of the documented ones");
    FUZZ_CHECK(TimeFitsScale(m.time, m.scale, file.modifiedJulian),
               "the time is in its scale's range");
    FUZZ_CHECK(m.julianDate >= 2400000 || m.scale == VelocityTimeScale::kBesselianYear,
               "a day-counted time is a Julian date from 2400000");
    FUZZ_CHECK(m.component == VelocityComponent::kPrimary ||
                   m.component == VelocityComponent::kSecondary,
               "the component is A or B");
    const std::string letter = ComponentLetter(m.component);
    FUZZ_CHECK(letter == "A" || letter == "B", "the component's letter is A or B");
  }
  for (const SkippedVelocity& s : file.skipped) {
    FUZZ_CHECK(s.line >= 1 && !s.tag.empty(), "a skipped line names its tag");
  }
  const std::string scales = TimeScalesText(file);
  FUZZ_CHECK(IsTerminalSafeLine(scales), "the scales' text is one line");
  return 0;
}
