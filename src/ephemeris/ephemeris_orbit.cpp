#include "ephemeris/ephemeris_orbit.hpp"

#include "catalogue/catalogue_entry.hpp"
#include "pair/pair_title.hpp"
#include "platform/run_error.hpp"

namespace {

// The Besselian year as the catalogue's ephemerides count it: the Julian
// date of the start of 1900 and the length of the year in days.
constexpr Extended kBesselianEpoch1900 = 2415020.31352L;
constexpr Extended kDaysPerBesselianYear = 365.242198781L;
constexpr Extended kHoursPerDay = 24;
constexpr Extended kYearsPerCentury = 100;
constexpr Extended kMilliarcsecPerArcsec = 1000;
// Days of the Julian year, in which the catalogue's periods in days are turned into years.
constexpr Extended kDaysPerJulianYear = 365.25L;
// Julian date of J2000.0 and the catalogue's origin of Julian dates in days (JD - 2400000).
constexpr Extended kJulianDateJ2000 = 2451545.0L;
constexpr Extended kCatalogueJulianDateOrigin = 2400000.0L;
// A T in days of six digits before the point is a whole Julian date
// without its leading "2" (451786.408 for JD 2451786.408): no periastron of
// the catalogue lies beyond JD 2500000 (the year 2132), where the usual
// origin would put it.
constexpr Extended kSixDigitJulianDates = 100000;
constexpr Extended kSixDigitJulianDateOrigin = 2000000.0L;

// Julian years of 365.25 days from J2000.0 (JD 2451545.0) on: 2000 + (JD - 2451545) / 365.25.
Extended JulianYearOf(Extended julianDate) {
  return 2000 + (julianDate - kJulianDateJ2000) / kDaysPerJulianYear;
}

Extended Required(const CatalogueOrbit& orbit, const CatalogueElement& element, const char* what) {
  if (!element.value)
    StopRun(RunErrorCode::kDataError, orbit.source + ": the orbit gives no " + what +
                                          "; an ephemeris needs all seven elements");
  return element.value->value;
}

}  // namespace

Extended BesselianYearStart(Extended t) {
  return kBesselianEpoch1900 + (t - 1900) * kDaysPerBesselianYear;
}

Extended ElementEpoch(EpochScale scale, Extended t) {
  return scale == EpochScale::kYears ? t : JulianYearOf(BesselianYearStart(t));
}

EphemerisOrbit EphemerisOrbitOfRun(const PairRun& run, const PairInfo& pair,
                                   const std::optional<ElementErrors>& errors) {
  if (!run.model) {
    StopRun(
        run.state == RunState::kNoReport ? RunErrorCode::kFileNotFound : RunErrorCode::kDataError,
        run.problem);
  }
  EphemerisOrbit orbit;
  orbit.wds = pair.wds.value_or("");
  orbit.discoverer = pair.discoverer.value_or("");
  orbit.name = PairTitle(pair, run.folder);
  orbit.reference = pair.reference.value_or("");
  if (errors) orbit.grade = CatalogueGrade(errors->grade.grade);
  orbit.source = run.report->path;
  orbit.elements = run.report->elements;
  orbit.raDegrees = pair.raDegrees;
  orbit.decDegrees = pair.decDegrees;
  if (errors) {
    orbit.covariance = errors->covariance;
  } else {
    orbit.withoutErrors =
        ElementErrorsProblem(run).value_or("the errors of the elements are not known");
  }
  // The model of the report itself, so that the ephemeris at a measure's
  // epoch is the report's computed position.
  orbit.model = *run.model;
  return orbit;
}

EphemerisOrbit EphemerisOrbitOfCatalogue(const CatalogueOrbit& line) {
  EphemerisOrbit orbit;
  orbit.wds = line.wds;
  orbit.discoverer = line.discoverer;
  orbit.name = !line.discoverer.empty() ? line.discoverer
               : !line.wds.empty()      ? line.wds
                                        : line.source;
  orbit.reference = line.reference;
  orbit.grade = line.grade;
  orbit.source = line.source;
  orbit.raDegrees = line.raDegrees;
  orbit.decDegrees = line.decDegrees;
  orbit.equinox = line.equinox ? static_cast<Extended>(*line.equinox) : kStandardEquinox;
  orbit.withoutErrors = "the errors of a catalogue line come without their correlations";

  ReportElements& el = orbit.elements;
  el.P = Required(line, line.period, "period (P)");
  switch (line.periodUnit) {
    case PeriodUnit::kYears: break;
    case PeriodUnit::kDays: el.P /= kDaysPerJulianYear; break;
    case PeriodUnit::kCenturies: el.P *= kYearsPerCentury; break;
    case PeriodUnit::kHours: el.P /= kHoursPerDay * kDaysPerJulianYear; break;
  }
  el.a = Required(line, line.axis, "semi-major axis (a)");
  if (line.axisUnit == AxisUnit::kMilliarcsec) el.a /= kMilliarcsecPerArcsec;
  el.i = Required(line, line.inclination, "inclination (i)");
  el.node = Required(line, line.node, "node");
  el.T = Required(line, line.periastron, "epoch of periastron (T)");
  if (line.periastronUnit == PeriastronUnit::kJulianDate) {
    el.T = JulianYearOf(el.T + (el.T >= kSixDigitJulianDates ? kSixDigitJulianDateOrigin
                                                             : kCatalogueJulianDateOrigin));
    orbit.scale = EpochScale::kBesselianDates;
  }
  el.e = Required(line, line.eccentricity, "eccentricity (e)");
  el.omega = Required(line, line.omega, "argument of periastron (omega)");
  // Epochs count from T, where the orbit's phase is known exactly.
  orbit.model = MakeOrbitModel(el, el.T);
  // A negative a (of some astrometric orbits, the photocentre's) is taken
  // as it stands: every position scaled by it, so turned by 180 degrees.
  if (el.a < 0) {
    ThieleInnesConstants& c = orbit.model.record.coefficients;
    c = {-c.sinCoefX, -c.cosCoefX, -c.sinCoefY, -c.cosCoefY};
  }
  return orbit;
}
