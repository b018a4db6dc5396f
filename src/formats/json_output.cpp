#include "formats/json_output.hpp"

#include <nlohmann/json.hpp>

#include "analysis/utf8_text.hpp"
#include "formats/number_text.hpp"
#include "formats/summary_fields.hpp"

namespace {

using Json = nlohmann::ordered_json;

Json Number(Extended x) { return AsDouble(x); }

Json Number(const std::optional<Extended>& x) { return x ? Number(*x) : Json(nullptr); }

Json Text(const std::string& s) { return AsUtf8(s); }

Json Whole(const std::optional<long>& n) { return n ? Json(*n) : Json(nullptr); }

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

void PutCatalogueNumber(const std::optional<CatalogueNumber>& n, const char* value,
                        const char* decimals, Json& into) {
  into[value] = n ? Number(n->value) : Json(nullptr);
  into[decimals] = n ? Json(n->decimals) : Json(nullptr);
}

Json CatalogueElementJson(const CatalogueElement& element) {
  Json json;
  PutCatalogueNumber(element.value, "value", "decimals", json);
  PutCatalogueNumber(element.error, "error", "error_decimals", json);
  return json;
}

Json MagnitudeJson(const CatalogueMagnitude& m) {
  return m.value ? Number(m.value->value) : Json(nullptr);
}

}  // namespace

std::string EphemerisJson(const std::vector<OrbitEphemeris>& orbits) {
  Json list = Json::array();
  for (const OrbitEphemeris& o : orbits) {
    Json orbit;
    orbit["name"] = Text(o.orbit.name);
    orbit["wds"] = Text(o.orbit.wds);
    orbit["discoverer"] = Text(o.orbit.discoverer);
    orbit["source"] = Text(o.orbit.source);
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

std::string CatalogueJson(const std::vector<CatalogueOrbit>& orbits) {
  Json list = Json::array();
  for (const CatalogueOrbit& o : orbits) {
    Json orbit;
    orbit["line"] = Text(FormatCatalogueLine(o));
    orbit["source"] = Text(o.source);
    orbit["position"] = Text(o.position);
    orbit["ra"] = Number(o.raDegrees);
    orbit["dec"] = Number(o.decDegrees);
    orbit["wds"] = Text(o.wds);
    orbit["discoverer"] = Text(o.discoverer);
    orbit["ads"] = Whole(o.ads);
    orbit["hd"] = Whole(o.hd);
    orbit["hip"] = Whole(o.hip);
    orbit["magnitudes"] = Json::array({MagnitudeJson(o.magnitude1), MagnitudeJson(o.magnitude2)});
    orbit["P"] = CatalogueElementJson(o.period);
    orbit["P"]["unit"] = std::string(1, static_cast<char>(o.periodUnit));
    orbit["a"] = CatalogueElementJson(o.axis);
    orbit["a"]["unit"] = std::string(1, static_cast<char>(o.axisUnit));
    orbit["i"] = CatalogueElementJson(o.inclination);
    orbit["node"] = CatalogueElementJson(o.node);
    orbit["node"]["quadrant_unknown"] = o.nodeQuadrantUnknown;
    orbit["T"] = CatalogueElementJson(o.periastron);
    orbit["T"]["unit"] = std::string(1, static_cast<char>(o.periastronUnit));
    orbit["e"] = CatalogueElementJson(o.eccentricity);
    orbit["omega"] = CatalogueElementJson(o.omega);
    orbit["equinox"] = Whole(o.equinox);
    orbit["last_observation"] = Whole(o.lastObservation);
    orbit["grade"] = o.grade == ' ' ? Json(nullptr) : Json(std::string(1, o.grade));
    orbit["notes"] = o.notes;
    orbit["reference"] = Text(o.reference);
    orbit["figure_file"] = Text(o.figureFile);
    list.push_back(orbit);
  }
  Json document;
  document["orbits"] = list;
  return Document(document);
}

std::string SummaryJson(const PairSummary& summary) {
  Json json = Json::object();
  for (const SummaryField& f : SummaryFields(summary)) {
    if (const auto* text = std::get_if<std::string>(&f.value)) {
      json[f.key] = Text(*text);
    } else if (const auto* real = std::get_if<double>(&f.value)) {
      json[f.key] = *real;
    } else if (const auto* whole = std::get_if<long>(&f.value)) {
      json[f.key] = *whole;
    } else {
      json[f.key] = nullptr;
    }
  }
  return json.dump() + "\n";
}
