#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "pair/pair_folder.hpp"
#include "platform/extended.hpp"

// What pair.txt, an optional file of the pair's folder, says about the pair.
//
// One entry a line, "key = value", blanks around either side ignored; a
// line whose first non-blank character is "#" is a comment, a blank line is
// ignored; lines end with LF, CR LF or CR. The file is UTF-8 text. Keys
// (each at most once):
//   name        the pair's name for titles, any text (e.g. "GJ 765.2") of at
//               most 200 characters (kLongestName)
//   wds         WDS designation, 5 digits, a sign, 4 digits ("19464+3344")
//   discoverer  discoverer designation, printable ASCII, at most 14
//               characters ("BU  137AB")
//   ads, hd, hip  catalogue numbers, positive integers of at most 5, 6 and
//               6 digits
//   ra          right ascension J2000: "hh mm ss.s", "hh:mm:ss.s",
//               "hhhmmmss.ss" (with the letters h, m and optionally s) in
//               hours, or a decimal number of degrees in [0, 360)
//   dec         declination J2000: "+dd mm ss.s" or "+dd:mm:ss.s" (sign
//               optional, "+" when absent), or decimal degrees in [-90, 90]
//   parallax    mas, "33.0", "33.0 +- 1.2" or "33.0 ± 1.2", optionally
//               followed by "mas"; the parallax 0.001 ... 10000, its error
//               0 ... 10000 (see ParseParallax)
//   reference   the reference code of a catalogue line, 1 to 8 printable
//               ASCII characters without blanks ("Doc2007d")
//   source      the file the measures were imported from, any text of at
//               most 255 characters (kLongestSourceName)
//   start_NAME  a start value of the local fit for the orbital parameter
//               NAME, a decimal number in the parameter's unit: NAME one of
//               P (yr), T (yr), e, a (arcsec), i, Node, omega (deg), K1, K2,
//               V0 (km/s) ("start_P = 11.919")
//   published_NAME  the same names: a published orbit to compare with
//   magnitudes  the two components' apparent magnitudes, "m1 m2"
//   bolometric_corrections  their bolometric corrections, "BC1 BC2" (mag;
//               M_bol = M - BC, see the dynamical parallax)
// Texts hold no control character (U+0000 ... U+001F, U+007F ... U+009F)
// and neither U+FFFE nor U+FFFF.
// An unknown key, a key given twice, a line without "=", an empty or
// invalid value, a byte-order mark and bytes that are not UTF-8 stop the
// run with the data error, naming the file and the line.

struct Parallax {
  Extended value = 0;             // mas, > 0
  std::optional<Extended> error;  // mas, >= 0; nothing when not given
};

struct PairInfo {
  std::string path;      // the file read (or looked for)
  bool present = false;  // false: no pair.txt; every field empty
  std::optional<std::string> name;
  std::optional<std::string> wds;
  std::optional<std::string> discoverer;
  std::optional<long> ads;
  std::optional<long> hd;
  std::optional<long> hip;
  std::optional<Extended> raDegrees;   // [0, 360)
  std::optional<Extended> decDegrees;  // [-90, 90]
  std::optional<Parallax> parallax;
  std::optional<std::string> reference;
  std::optional<std::string> source;
  // start_NAME and published_NAME: NAME -> value, in the units above.
  std::map<std::string, Extended> startValues;
  std::map<std::string, Extended> publishedValues;
  std::optional<std::array<Extended, 2>> magnitudes;
  std::optional<std::array<Extended, 2>> bolometricCorrections;
};

// The names of the orbital parameters that start_ and published_ take, in
// the order P, T, e, a, i, Node, omega, K1, K2, V0.
inline constexpr const char* kPairOrbitParameterNames[] = {"P",    "T",     "e",  "a",  "i",
                                                           "Node", "omega", "K1", "K2", "V0"};

// The bounds of a parallax and its error, mas: the nearest star has less
// than a second of arc, and below a microsecond of arc the mass sum of an
// orbit would no longer be a finite number.
inline constexpr Extended kSmallestParallax = 0.001L;
inline constexpr Extended kLargestParallax = 10000;

// A parallax as pair.txt and the command line write it: mas above 0
// (kSmallestParallax ... kLargestParallax), optionally followed by "+-" or
// "±" and its error (0 ... kLargestParallax), with or without
// blanks between ("33.0", "33.0 +- 1.2", "33.0±1.2"), optionally followed
// by the word "mas". Nothing for anything else.
std::optional<Parallax> ParseParallax(std::string_view text);

// What a parallax must look like, for messages.
inline constexpr const char* kParallaxForm =
    "a parallax is a number of mas above 0 (0.001 ... 10000), optionally with \"+-\" or "
    "\"\xC2\xB1\" and its error (0 ... 10000) (\"33.0 +- 1.2\")";

// Reads pair.txt from its bytes.
//   name   the file's name, used in messages
//   bytes  its contents
// Returns what it says (present = true); stops with the data error as
// described above.
PairInfo ParsePairInfo(const std::string& name, std::string_view bytes);

// The most bytes of a pair.txt (its keys and the comments of published
// orbits an import writes take a few thousand).
inline constexpr long kLargestPairInfo = 1 << 20;

// pair.txt of the folder; a folder without one gives present = false and
// no fields; one of more than kLargestPairInfo bytes stops the run with the
// data error. A file that cannot be read stops the run with its
// input/output error.
PairInfo ReadPairInfo(const PairFolder& folder);

// The forms of a right ascension and a declination, as messages name them.
inline constexpr const char* kRightAscensionForms =
    "a right ascension is \"hh mm ss.s\", \"hh:mm:ss.s\" or \"hhhmmmss.ss\" (hours "
    "below 24, minutes and seconds below 60) or decimal degrees below 360";
inline constexpr const char* kDeclinationForms =
    "a declination is \"+dd mm ss.s\" or \"+dd:mm:ss.s\" (minutes and seconds below "
    "60) or decimal degrees, within -90 ... +90";

// True for a WDS designation: 5 digits, a sign and 4 digits ("19464+3344").
bool IsWdsDesignation(std::string_view text);

// A right ascension (J2000) in one of the forms of pair.txt's "ra".
// Returns degrees in [0, 360), or nothing when the text is none of them.
std::optional<Extended> ParseRightAscension(std::string_view text);

// A declination (J2000) in one of the forms of pair.txt's "dec".
// Returns degrees in [-90, 90], or nothing when the text is none of them.
std::optional<Extended> ParseDeclination(std::string_view text);
