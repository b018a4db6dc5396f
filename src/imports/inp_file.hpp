#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/extended.hpp"

// The .inp layout in which orbit computers exchange a pair's measures for a
// combined orbit:
//   header lines "KEY value": Object: (name), R.A.: or RA: (hours), Dec:
//     (degrees), then the start elements P (years; days with a "d" after
//     the value), T, e, a (arcsec), W (Node), w (omega), i (degrees), K1,
//     K2, V0 (km/s);
//   a line starting with C: a comment (a measure commented out too);
//   position lines "epoch theta rho sigma I1 [anything]", epoch in years,
//     theta degrees, rho and sigma arcsec, the tag I1 allowed to touch sigma
//     ("0.0015I1");
//   velocity lines "JD-2400000 V sigma Va|Vb [anything]", km/s; another tag
//     (a blend "Va+b") is no component's velocity.
// A position of sigma >= 1 arcsec is kept but weighs nothing.

struct InpPosition {
  long line = 0;
  std::string epoch;  // as written
  std::string theta;
  std::string rho;
  std::string sigma;  // arcsec, as written (the tag cut off)
  Extended sigmaValue = 0;
};

struct InpVelocity {
  long line = 0;
  std::string time;   // JD - 2400000, as written
  std::string velocity;
  std::string sigma;
  std::string tag;    // "Va", "Vb" or what the line says
  std::string rest;   // what follows the tag, trimmed
};

struct InpFile {
  std::string source;  // the file's name as messages show it
  std::string name;    // of Object:, empty when none
  std::optional<Extended> raHours;
  std::optional<Extended> decDegrees;
  // The header's elements under the names of pair.txt (P, T, e, a, i,
  // Node, omega, K1, K2, V0): their texts as written, P in years.
  std::map<std::string, std::string> elements;
  long elementsLine = 0;  // the line of the first element, 0 when none
  std::vector<InpPosition> positions;
  std::vector<InpVelocity> velocities;
  long comments = 0;  // C lines
};

// Reads an .inp file from its bytes.
// Stops with the data error, naming the file and the line, for a header value that is not a number,
// a right ascension outside 0 ... 24 hours (24 itself too) or a declination outside -90 ... +90
// degrees, a name that pair.txt cannot hold (over kLongestName characters, a control character), a
// header key it does not know, a measure line of too few fields or whose numbers cannot be read, a
// velocity's time that rv.txt would not read as days (neither JD - 2400000, 10000 ... 99999, nor a
// Julian date from 2400000), a velocity's sigma below 0, a position's epoch, theta or rho beyond
// kLargestMeasureValue in magnitude (a run refuses it), a position's sigma outside 1e-9 ... 1e9
// arcsec, and a file of no position.
InpFile ParseInpFile(const std::string& name, std::string_view bytes);
