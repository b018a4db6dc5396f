/*
 * Builds the ephemerides as one document in memory, each orbit an object with its elements and
 * rows nested inside, and turns it into text in a single step at the end. Values that may be
 * missing keep their key and are written through JsonNumberOrNull.
 */
#include "ephemeris/ephemeris_json.hpp"

#include "text/json_text.hpp"
#include "text/number_text.hpp"

namespace {

// The orbit's own equinox leaves the switch for the last return, so that every path returns a
// name.
const char* EquinoxName(EquinoxReference equinox) {
  switch (equinox) {
    case EquinoxReference::kOfDate: return "date";
    case EquinoxReference::kFixed: return "fixed";
    case EquinoxReference::kOfOrbit: break;
  }
  return "orbit";
}

JsonDocument ElementsJson(const ReportElements& el) {
  JsonDocument json;
  json["P"] = JsonNumber(el.P);
  json["T"] = JsonNumber(el.T);
  json["e"] = JsonNumber(el.e);
  json["a"] = JsonNumber(el.a);
  json["i"] = JsonNumber(el.i);
  json["node"] = JsonNumber(el.node);
  json["omega"] = JsonNumber(el.omega);
  return json;
}

}  // namespace

std::string EphemerisJson(const std::vector<OrbitEphemeris>& orbits) {
  // Started as an array, so that an empty input still gives a list.
  JsonDocument list = JsonDocument::array();
  for (const OrbitEphemeris& o : orbits) {
    JsonDocument orbit;
    orbit["name"] = JsonString(o.orbit.name);
    orbit["wds"] = JsonString(o.orbit.wds);
    orbit["discoverer"] = JsonString(o.orbit.discoverer);
    orbit["source"] = JsonString(o.orbit.source);
    // For a catalogue orbit on Besselian dates, the T among the elements has already been turned
    // into Julian years.
    orbit["time_scale"] = o.orbit.scale == EpochScale::kYears ? "years" : "besselian-dates";
    orbit["elements"] = ElementsJson(o.orbit.elements);
    orbit["orbit_equinox"] = JsonNumber(o.ephemeris.orbitEquinox);
    orbit["equinox"] = EquinoxName(o.ephemeris.equinox);
    orbit["ra"] = JsonNumberOrNull(o.orbit.raDegrees);
    orbit["dec"] = JsonNumberOrNull(o.orbit.decDegrees);
    orbit["with_errors"] = o.ephemeris.withErrors;
    JsonDocument rows = JsonDocument::array();
    for (const EphemerisRow& row : o.ephemeris.rows) {
      JsonDocument r;
      r["epoch"] = JsonNumber(row.epoch);
      r["theta"] = PositionAngleAsDouble(row.theta);
      r["rho"] = JsonNumber(row.rho);
      r["sigma_theta"] = JsonNumberOrNull(row.sigmaTheta);
      r["sigma_rho"] = JsonNumberOrNull(row.sigmaRho);
      // Asked for row by row, because the equinox of date moves with the epoch.
      r["equinox"] = JsonNumber(EquinoxOfRow(o.ephemeris, row));
      rows.push_back(r);
    }
    orbit["rows"] = rows;
    list.push_back(orbit);
  }
  JsonDocument document;
  document["orbits"] = list;
  return JsonText(document);
}
