#pragma once

#include <optional>
#include <string>

#include "catalogue/catalogue_line.hpp"
#include "errors/element_errors.hpp"
#include "pair/finished_run.hpp"
#include "pair/orbit_model.hpp"
#include "pair/pair_info.hpp"
#include "pair/report_reader.hpp"
#include "platform/extended.hpp"

// The orbit an ephemeris is computed from, taken from the finished run of a
// pair's folder or from a line of the orbit catalogue, with what is known of
// the pair.

// How an epoch of the ephemeris (a year number, 2027.0) maps to the time
// the elements count in.
enum class EpochScale {
  // The elements count in the same year numbers (T a year): an epoch is
  // used as it stands.
  kYears,
  // The elements count Julian years of 365.25 days from J2000.0, having been
  // given in days (T a Julian date): an epoch t is the Julian date of the
  // start of the Besselian year t, JD = 2415020.31352 + (t - 1900) 365.242198781,
  // as the catalogue's ephemerides take it.
  kBesselianDates,
};

// The Julian date of the start of the Besselian year t.
Extended BesselianYearStart(Extended t);
// The equinox of an orbit whose catalogue line leaves it blank, and of the
// elements of a finished run.
inline constexpr Extended kStandardEquinox = 2000;

struct EphemerisOrbit {
  // For titles: PairTitle of a finished run; the discoverer designation of
  // a catalogue line, else its WDS designation, else where it was read.
  std::string name;
  std::string wds;         // or empty
  std::string discoverer;  // or empty
  std::string reference;   // the catalogue line's reference code, or pair.txt's
  char grade = ' ';        // the catalogue's grade (1 ... 5, 8, 9), or blank
  std::string source;      // where the elements come from, for a header:
                           // "pairs/a/output.txt", "orbits.txt, line 9"
  // The seven elements in the report's units (P years, T in the epoch scale,
  // a arcsec, angles degrees, i in the usual form).
  ReportElements elements;
  EpochScale scale = EpochScale::kYears;
  Extended equinox = kStandardEquinox;  // of the node and of theta
  std::optional<Extended> raDegrees;    // J2000, [0, 360)
  std::optional<Extended> decDegrees;   // J2000, [-90, 90]
  // The covariance of the elements (ElementIndex order, the units above),
  // when the uncertainties of a finished run are known.
  std::optional<ElementMatrix> covariance;
  // Without a covariance: why (a sentence for a listing).
  std::string withoutErrors;
  OrbitModel model;  // of `elements`
};

// The orbit of a finished run: the elements of its report, the pair's
// position and designations from pair.txt.
//   run     a run in the state kComplete, kRmsUndefined or kCutShort
//   pair    pair.txt of the folder (present = false when there is none)
//   errors  the uncertainties of the run's elements, when known
// Returns the orbit on the scale kYears, at the equinox 2000 (the elements
// of a run are taken as referred to it, as the catalogue line states), with
// the covariance and the catalogue's grade (CatalogueGrade) of the errors;
// without errors, withoutErrors says why (ElementErrorsProblem's sentence
// when it has one).
// Notes: a run in another state stops the run with its `problem` (the data
// error; status 2 for a missing report).
EphemerisOrbit EphemerisOrbitOfRun(const PairRun& run, const PairInfo& pair,
                                   const std::optional<ElementErrors>& errors);

// The orbit of a catalogue line: the elements turned into years and arcsec
// (P in days / 365.25, in centuries x 100, in hours / 24 / 365.25; a in
// milliarcsec / 1000; T in days as a Julian year of the scale
// kBesselianDates), the equinox of its column (blank: 2000), the position of
// its first field.
// Notes: an element that the line does not give stops the run with the data
// error, naming the line (orbit.source) and the element. No covariance: the
// catalogue's errors come without their correlations (withoutErrors says so).
EphemerisOrbit EphemerisOrbitOfCatalogue(const CatalogueOrbit& orbit);

// The time of the elements at which the ephemeris for epoch t is computed
// (t itself on the scale kYears).
Extended ElementEpoch(EpochScale scale, Extended t);
