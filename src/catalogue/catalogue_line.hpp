#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/extended.hpp"

// Lines of the orbit catalogue: one orbit a line, in fixed columns (1-based,
// inclusive):
//   1-18    RA, Dec J2000 "hhmmss.ss+ddmmss.s"   20-29   WDS designation
//   31-44   discoverer designation                46-50   ADS
//   52-57   HD                                     59-64   HIP
//   66-72   first magnitude (number in 67-71)      73-79   second (74-78)
//   82-93   P, unit flag in 93 (y d c h)           95-104  its error
//   106-115 a, unit flag in 115 (a m)              117-124 its error
//   126-133 i                                      135-142 its error
//   144-152 node, "*" in 152: quadrant unknown     154-161 its error
//   163-175 T, unit flag in 175 (y d)              177-186 its error
//   188-195 e                                      197-204 its error
//   206-213 omega                                  215-222 its error
//   224-227 equinox   229-232 last observation   234 grade   236 notes flag
//   238-245 reference code                         247-264 file of the figure
// The other columns are blank, but for what the published catalogue puts in
// them: the first digit of an element or its error with more digits before
// the point than its field has room for (an error of P of 4 digits after the
// unit flag, a T in days of 6 digits) in the blank column to its left, and
// the letter naming a component after an ADS, HD or HIP number ("10361J") in
// the one to its right. Numbers are decimal, unsigned (magnitudes and a may
// carry a minus sign), written with their decimal point in the column of the
// catalogue's ruler where they fit; "." or a blank field is a value not
// given, in every field (designations and star numbers too).
// Units: P in years (y), days (d), centuries (c) or hours (h); a in arcsec (a)
// or milliarcsec (m); T a year (y) or a Julian date less 2400000 (d).

// A number as the catalogue prints it: its value and its decimals.
struct CatalogueNumber {
  Extended value = 0;
  int decimals = 0;  // digits after the point ("227." has 0, "26.28" 2)
};

// A value and its error, each of them nothing when not given.
struct CatalogueElement {
  std::optional<CatalogueNumber> value;
  std::optional<CatalogueNumber> error;
};

// A magnitude, with the characters of the columns before and after its
// number (blank in most lines).
struct CatalogueMagnitude {
  std::optional<CatalogueNumber> value;  // may be negative
  char before = ' ';
  char after = ' ';
};

enum class PeriodUnit : char { kYears = 'y', kDays = 'd', kCenturies = 'c', kHours = 'h' };
enum class AxisUnit : char { kArcsec = 'a', kMilliarcsec = 'm' };
enum class PeriastronUnit : char { kYear = 'y', kJulianDate = 'd' };

// One orbit line, field by field.
struct CatalogueOrbit {
  // Where the line was read, "FILE, line N", for messages; empty for an
  // orbit made otherwise. Not a field of the line.
  std::string source;
  // The line's number in its file (from 1), 0 for an orbit made otherwise;
  // not a field either.
  long lineNumber = 0;
  // Columns 1-18 as written; empty when blank. When given, raDegrees and
  // decDegrees hold the position in degrees ([0, 360) and [-90, 90]).
  std::string position;
  std::optional<Extended> raDegrees;
  std::optional<Extended> decDegrees;
  std::string wds;         // "00014+3937", or empty
  std::string discoverer;  // up to 14 characters, trailing blanks removed
  std::optional<long> ads;
  std::optional<long> hd;
  std::optional<long> hip;
  // The letters after a star number that name a component ("J" of HD
  // "10361J"); empty for most.
  std::string adsLetters;
  std::string hdLetters;
  std::string hipLetters;
  CatalogueMagnitude magnitude1;
  CatalogueMagnitude magnitude2;

  // The elements in the units of their flags. A unit flag is always set; it
  // is the one written when the value is not given (a line with neither
  // value nor flag reads as years, arcsec, a year).
  CatalogueElement period;  // > 0
  PeriodUnit periodUnit = PeriodUnit::kYears;
  CatalogueElement axis;  // semi-major axis, not 0; negative in some astrometric
                          // orbits (of the photocentre), taken as it stands
  AxisUnit axisUnit = AxisUnit::kArcsec;
  CatalogueElement inclination;  // degrees, [0, 180]
  CatalogueElement node;         // degrees, [0, 360]
  bool nodeQuadrantUnknown = false;
  CatalogueElement periastron;  // T
  PeriastronUnit periastronUnit = PeriastronUnit::kYear;
  CatalogueElement eccentricity;  // >= 0; below 1 in a whole orbit (WholeOrbitProblem)
  CatalogueElement omega;         // degrees, [0, 360]

  std::optional<long> equinox;          // a year of 4 digits; nothing when blank
  std::optional<long> lastObservation;  // a year of 4 digits; nothing when blank
  char grade = ' ';                     // '1' ... '5', '8', '9', or blank
  bool notes = false;                   // "n" in column 236
  std::string reference;                // up to 8 characters, trailing blanks removed
  std::string figureFile;               // columns 247-264, trailing blanks removed
};

// The last column a line may use.
inline constexpr std::size_t kCatalogueLineWidth = 264;

// Reads one orbit line.
//   line      the line without its line end (a final carriage return is
//             ignored); it may end early, the missing columns reading as blanks
//   fileName  the file it is from, and
//   lineNumber its line there (from 1), for messages
// Returns the orbit. Anything that is not a field of the catalogue stops
// the run with the data error, naming the file, the line, the columns and
// the problem: a character in a column that must be blank (a line shifted),
// a tab or another control character, text beyond column 264, a number that
// is not one or lies outside the range given above, a unit flag that is
// missing or not one of its letters, a position, a designation or a catalogue
// number of the wrong form.
// Notes: a value is read as written, whatever column its decimal point is
// in; a field of blanks or "." reads as a value not given. A line read need
// not hold a whole orbit (WholeOrbitProblem says what it lacks).
CatalogueOrbit ParseCatalogueLine(std::string_view line, const std::string& fileName,
                                  long lineNumber);

// The orbit lines of a file's text.
//   bytes     the text (Latin-1 or ASCII); lines end with LF, CR LF or CR
//   fileName  for messages
// Returns the orbits in file order. Blank lines are skipped, and so is the
// header block of the catalogue when the text has one: every line up to
// and including the line of field names, which starts "RA,Dec (J2000)".
// Every other line must be an orbit line (ParseCatalogueLine). A text without
// an orbit line stops the run with the data error.
std::vector<CatalogueOrbit> ParseCatalogueText(std::string_view bytes, const std::string& fileName);

// ParseCatalogueText of a file; a file that cannot be read stops the run
// with its input/output error.
std::vector<CatalogueOrbit> ReadCatalogueFile(const std::string& path);

// Writes the orbit as a catalogue line.
// Returns the line without a line end and without trailing blanks: every
// number with its decimals, its point in the column of the ruler (moved
// the least needed when the number does not fit that way), "." for a value
// not given, the unit flags in their columns.
// Notes: a field too narrow for its number, a value outside its range, or a
// designation of the wrong form stops the run with the range check error,
// naming the field; so every line written reads back to the same orbit.
std::string FormatCatalogueLine(const CatalogueOrbit& orbit);

// The position of columns 1-18 for a right ascension and declination.
//   raDegrees   [0, 360)
//   decDegrees  [-90, 90]
// Returns "hhmmss.ss+ddmmss.s", rounded half up at the last place shown,
// carrying into minutes and degrees (an RA that rounds to 24h reads 00h).
std::string CataloguePosition(Extended raDegrees, Extended decDegrees);

// The position of columns 1-18 read: "hhmmss.ss+ddmmss.s" (hours below 24,
// minutes and seconds below 60, the declination within -90 ... +90).
// Returns false when the text is not of that form; otherwise sets *ra and
// *dec in degrees.
bool ParseCataloguePosition(std::string_view text, Extended* ra, Extended* dec);

// The text of a number as the catalogue prints it: its decimals, and the
// point even without them ("227.").
std::string CatalogueNumberText(const CatalogueNumber& number);
