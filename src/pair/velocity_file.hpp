#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pair/pair_folder.hpp"
#include "platform/extended.hpp"

// rv.txt, the radial velocities of a pair's components, an optional file of
// the pair's folder. One velocity a line:
//   time V sigma COMPONENT [anything]
// V and sigma in km/s (sigma may be left out: "time V COMPONENT"), the
// fields separated by blanks or tabs. COMPONENT is A (the primary; also a,
// Va, 1) or B (the secondary; b, Vb, 2); a line of another tag (a blend
// such as Va+b) is skipped and noted. The time is read by its size:
//   >= 2,400,000        a Julian date
//   10,000 ... 99,999   JD - 2,400,000, or with a line "# time: MJD" in the
//                       file a modified Julian date (JD - 2,400,000.5)
//   1000 ... 2999       a Besselian year
// A line whose first non-blank character is "#" is a comment; blank lines
// are ignored; lines end with LF, CR LF or CR.

enum class VelocityComponent { kPrimary, kSecondary };

enum class VelocityTimeScale {
  kJulianDate,          // JD
  kReducedJulianDate,   // JD - 2400000
  kModifiedJulianDate,  // JD - 2400000.5
  kBesselianYear,       // years
};

struct VelocityMeasure {
  long line = 0;                  // of rv.txt, from 1
  Extended time = 0;              // as written, in its scale
  VelocityTimeScale scale = VelocityTimeScale::kJulianDate;
  Extended julianDate = 0;        // days
  Extended epoch = 0;             // Besselian year of the time
  Extended velocity = 0;          // km/s
  std::optional<Extended> sigma;  // km/s, >= 0; nothing when the line gives none
  VelocityComponent component = VelocityComponent::kPrimary;
};

// A line of a tag that is no component's velocity.
struct SkippedVelocity {
  long line = 0;
  std::string tag;  // as written
};

struct VelocityFile {
  std::string path;  // as messages show it
  std::vector<VelocityMeasure> measures;
  std::vector<SkippedVelocity> skipped;
  bool modifiedJulian = false;  // the file says "# time: MJD"
};

// Reads rv.txt from its bytes.
//   name   the file's name for messages
//   bytes  its contents
// Returns its velocities in line order. A line of fewer than three fields,
// a time or velocity that is not a number, a time in none of the ranges
// above, a negative sigma and a "# time:" line of another scale than MJD
// or JD stop the run with the data error, naming the file and the line.
VelocityFile ParseVelocityFile(const std::string& name, std::string_view bytes);

// rv.txt of the folder, or nothing when the folder has none; a file that
// cannot be read stops the run with its input/output error.
std::optional<VelocityFile> ReadVelocityFile(const PairFolder& folder);

// The Besselian year of a Julian date, B = 1900 + (JD - 2415020.31352) /
// 365.242198781, and back.
Extended BesselianYearOfJulianDate(Extended julianDate);
Extended JulianDateOfBesselianYear(Extended year);

// The scale's name in outputs: "JD", "JD - 2400000", "MJD = JD - 2400000.5",
// "Besselian year".
std::string TimeScaleName(VelocityTimeScale scale);

// The scales a file's times were read in, for every output: e.g.
// "JD - 2400000 (78 velocities)"; several joined by "; ". "no velocities"
// for a file without any.
std::string TimeScalesText(const VelocityFile& file);

// The component's letter, "A" or "B".
const char* ComponentLetter(VelocityComponent component);
