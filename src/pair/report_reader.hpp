#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/extended.hpp"

// Reading the report a run of orbit leaves in output.txt.
//
// The report is read exactly as it is written: every label, every empty
// line, the table header and the shape of every number (right-aligned in
// its field, fixed point with the field's count of decimals, a longer
// number widening its field). Anything else is not a report of orbit and
// stops the run with the data error, naming the file, the line and the
// problem; so does a value no report can hold: a separation, a, a radius
// of curvature or a mass below 0; a computed position angle or theta0
// outside [0, 360], omega outside [0, 360], the node or i outside
// [0, 180]; an epoch, separation or angle of a measure (or t0) beyond 1e9
// in magnitude, the bound of a measure a run reads; X or Y larger than the
// observed separation; a weight below 0 or above the number of measures
// (weights have a mean of 1); a reference code with a lower-case letter
// (a run stores codes upper-cased); RMS undefined beside measures in use;
// a table of more measures than a run keeps. Every value read is finite.

// Which report a run left.
enum class ReportKind {
  kNoOrbit,   // two empty lines only: the run had 3 measures or fewer
  kCutShort,  // ends after the elements: the orbit's e exceeds 10
  kComplete,  // fit measures and both tables
};

// The apparent motion block, at the mean epoch t0.
struct ReportMotion {
  Extended t0 = 0;               // years (calendar epoch), the epoch origin
  Extended rho0 = 0;             // arcsec
  Extended theta0 = 0;           // degrees
  Extended rhoRate = 0;          // arcsec per year
  Extended thetaRate = 0;        // degrees per year
  Extended curvatureRadius = 0;  // arcsec
  Extended radialVelocity = 0;   // km/s, the line "R V["/year]"
  Extended mass = 0;             // solar masses for a parallax of 1 arcsec
};

// The seven Campbell elements as the report prints them.
struct ReportElements {
  Extended a = 0;      // semi-major axis, arcsec
  Extended e = 0;      // eccentricity
  Extended T = 0;      // epoch of periastron, calendar year with fraction
  Extended P = 0;      // period, years
  Extended omega = 0;  // argument of periastron, degrees
  Extended node = 0;   // position angle of the node, degrees
  Extended i = 0;      // inclination, degrees, usual form (< 90 direct motion)
};

// One line of a table of measures.
struct ReportedMeasure {
  long line = 0;               // line number in the report (from 1)
  Extended epoch = 0;          // years
  Extended rhoObserved = 0;    // arcsec
  Extended thetaObserved = 0;  // degrees
  Extended rhoComputed = 0;    // arcsec
  Extended thetaComputed = 0;  // degrees, [0, 360]
  Extended dRho = 0;           // observed - computed, arcsec
  Extended dTheta = 0;         // observed - computed, degrees, reduced by whole turns
  Extended x = 0;              // rho sin theta observed (east), arcsec
  Extended y = 0;              // rho cos theta observed (north), arcsec
  // The epoch (10:5), rho (12:7) and theta (12:7) fields as written, without
  // their leading blanks: the key by which a measure is found again.
  std::string epochText;
  std::string rhoText;
  std::string thetaText;
  // Excluded measures only: the reference code as stored and the weight.
  std::string ref;
  Extended weight = 0;
};

// Everything a report holds.
struct Report {
  std::string path;  // the file it was read from, for messages
  ReportKind kind = ReportKind::kNoOrbit;
  // Not kNoOrbit:
  ReportMotion motion;
  std::string t0Text;  // the t0 field as written, without leading blanks
  ReportElements elements;
  // kComplete only:
  std::optional<Extended> rms;            // arcsec; nothing when the report says "undefined"
  Extended rmsAll = 0;                    // arcsec, every measure with its weight as it is
  std::vector<ReportedMeasure> inUse;     // in the report's order
  std::vector<ReportedMeasure> excluded;  // in the report's order, with ref and weight
};

// Reads a report from its bytes.
//   name   the file's name, used in messages
//   bytes  its contents
// Returns the report; stops the run with the data error on anything that is
// not a report of orbit (see above).
// Notes: a report whose e exceeds 10 must end after the elements, and one
// that ends there must have e above 10; an empty table of measures in use
// goes with an undefined RMS.
Report ParseReport(const std::string& name, std::string_view bytes);

// ParseReport of a file; a file that cannot be read (a missing one
// included) stops the run with its input/output error.
Report ReadReport(const std::string& path);
