#include "formats/json_output.hpp"

#include <nlohmann/json.hpp>

#include "formats/number_text.hpp"

namespace {

using Json = nlohmann::ordered_json;

Json Number(Extended x) { return AsDouble(x); }

Json Number(const std::optional<Extended>& x) { return x ? Number(*x) : Json(nullptr); }

std::string Document(const Json& json) { return json.dump(2) + "\n"; }

const char* EquinoxName(EquinoxReference equinox) {
  switch (equinox) {
    case EquinoxReference::kOfDate: return "date";
    case EquinoxReference::kFixed: return "fixed";
    case EquinoxReference::kOfOrbit: break;
  }
  return "orbit";
}

Json ElementsJson(const ReportElements& el) {
  Json json;
  json["P"] = Number(el.P);
  json["T"] = Number(el.T);
  json["e"] = Number(el.e);
  json["a"] = Number(el.a);
  json["i"] = Number(el.i);
  json["node"] = Number(el.node);
  json["omega"] = Number(el.omega);
  return json;
}

}  // namespace

std::string EphemerisJson(const std::vector<OrbitEphemeris>& orbits) {
  Json list = Json::array();
  for (const OrbitEphemeris& o : orbits) {
    Json orbit;
    orbit["name"] = o.orbit.name;
    orbit["wds"] = o.orbit.wds;
    orbit["discoverer"] = o.orbit.discoverer;
    orbit["source"] = o.orbit.source;
    orbit["time_scale"] = o.orbit.scale == EpochScale::kYears ? "years" : "besselian-dates";
    orbit["elements"] = ElementsJson(o.orbit.elements);
    orbit["orbit_equinox"] = Number(o.ephemeris.orbitEquinox);
    orbit["equinox"] = EquinoxName(o.ephemeris.equinox);
    orbit["ra"] = Number(o.orbit.raDegrees);
    orbit["dec"] = Number(o.orbit.decDegrees);
    orbit["with_errors"] = o.ephemeris.withErrors;
    Json rows = Json::array();
    for (const EphemerisRow& row : o.ephemeris.rows) {
      Json r;
      r["epoch"] = Number(row.epoch);
      r["theta"] = PositionAngleAsDouble(row.theta);
      r["rho"] = Number(row.rho);
      r["sigma_theta"] = Number(row.sigmaTheta);
      r["sigma_rho"] = Number(row.sigmaRho);
      r["equinox"] = Number(EquinoxOfRow(o.ephemeris, row));
      rows.push_back(r);
    }
    orbit["rows"] = rows;
    list.push_back(orbit);
  }
  Json document;
  document["orbits"] = list;
  return Document(document);
}
