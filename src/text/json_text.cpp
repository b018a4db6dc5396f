#include "text/json_text.hpp"

#include <cmath>

#include "text/utf8_text.hpp"
#include "text/number_text.hpp"
#include "catalogue/summary_fields.hpp"

namespace {

JsonDocument Number(Extended x) {
  if (!std::isfinite(x)) return nullptr;
  return static_cast<double>(x);
}

template <class T>
JsonDocument NumberOrNull(const std::optional<T>& x) {
  return x ? Number(*x) : JsonDocument(nullptr);
}

JsonDocument Matrix(const ElementMatrix& m) {
  JsonDocument rows = JsonDocument::array();
  for (const ElementVector& row : m) {
    JsonDocument r = JsonDocument::array();
    for (Extended x : row) r.push_back(Number(x));
    rows.push_back(r);
  }
  return rows;
}

JsonDocument PercentilesJson(const Percentiles& p) {
  return {{"p16", Number(p.p16)}, {"p50", Number(p.p50)}, {"p84", Number(p.p84)}};
}

JsonDocument GradeJson(const OrbitGrade& g) {
  return {{"grade", std::string(1, g.grade)},
          {"span_periods", Number(g.spanPeriods)},
          {"largest_phase_gap", Number(g.largestPhaseGap)},
          {"relative_error_P", Number(g.relativeErrorP)},
          {"relative_error_a", Number(g.relativeErrorA)},
          {"error_e", Number(g.errorE)}};
}

JsonDocument MassJson(const std::optional<MassSum>& mass) {
  if (!mass) return nullptr;
  return {{"value", Number(mass->value)},
          {"sigma", Number(mass->error)},
          {"parallax", Number(mass->parallax.value)},
          {"parallax_error", NumberOrNull(mass->parallax.error)}};
}

JsonDocument MonteCarloJson(const std::optional<MonteCarloResult>& mc) {
  if (!mc) return nullptr;
  JsonDocument percentiles = nullptr;
  if (mc->percentiles) {
    percentiles = JsonDocument::object();
    for (int k = 0; k < kElementCount; ++k)
      percentiles[kElementNames[k]] = PercentilesJson((*mc->percentiles)[k]);
  }
  return {{"data_sets", mc->dataSets},
          {"seed", mc->seed},
          {"noise", mc->noise == MonteCarloNoise::kGaussian ? "gaussian" : "bootstrap"},
          {"converged", mc->dataSets - mc->failed},
          {"failed", mc->failed},
          {"percentiles", percentiles},
          {"mass_sum", mc->mass ? PercentilesJson(*mc->mass) : JsonDocument(nullptr)}};
}

JsonDocument Text(const std::string& s) { return AsUtf8(s); }

JsonDocument Whole(const std::optional<long>& n) {
  return n ? JsonDocument(*n) : JsonDocument(nullptr);
}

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
                        const char* decimals, JsonDocument& into) {
  into[value] = n ? Number(n->value) : JsonDocument(nullptr);
  into[decimals] = n ? JsonDocument(n->decimals) : JsonDocument(nullptr);
}

JsonDocument CatalogueElementJson(const CatalogueElement& element) {
  JsonDocument json;
  PutCatalogueNumber(element.value, "value", "decimals", json);
  PutCatalogueNumber(element.error, "error", "error_decimals", json);
  return json;
}

JsonDocument MagnitudeJson(const CatalogueMagnitude& m) {
  return m.value ? Number(m.value->value) : JsonDocument(nullptr);
}

}  // namespace

JsonDocument ElementErrorsJson(const ElementErrors& e) {
  JsonDocument elements = JsonDocument::object();
  JsonDocument order = JsonDocument::array();
  for (int k = 0; k < kElementCount; ++k) {
    order.push_back(kElementNames[k]);
    elements[kElementNames[k]] = {{"value", Number(e.values[k])},
                                  {"sigma", Number(e.sigma[k])},
                                  {"unit", kElementUnits[k]},
                                  {"determined", e.determined[k]}};
  }
  JsonDocument meanLongitude = nullptr;
  if (e.meanLongitude && e.meanLongitudeError) {
    meanLongitude = {{"epoch", Number(e.meanEpoch)},
                     {"value", Number(*e.meanLongitude)},
                     {"sigma", Number(*e.meanLongitudeError)}};
  }
  return {{"elements", elements},
          {"element_order", order},
          {"covariance", Matrix(e.covariance)},
          {"correlation", Matrix(e.correlation)},
          {"unit_weight_error", Number(e.unitWeightError)},
          {"degrees_of_freedom", e.degreesOfFreedom},
          {"measures_in_use", e.inUse},
          {"measures_excluded", e.excluded},
          {"condition_number", Number(e.conditionNumber)},
          {"grade", GradeJson(e.grade)},
          {"flags", e.flags},
          {"mean_longitude", meanLongitude},
          {"mass_sum", MassJson(e.mass)},
          {"monte_carlo", MonteCarloJson(e.monteCarlo)}};
}

std::string JsonText(const JsonDocument& document) { return document.dump(2) + "\n"; }

std::string EphemerisJson(const std::vector<OrbitEphemeris>& orbits) {
  JsonDocument list = JsonDocument::array();
  for (const OrbitEphemeris& o : orbits) {
    JsonDocument orbit;
    orbit["name"] = Text(o.orbit.name);
    orbit["wds"] = Text(o.orbit.wds);
    orbit["discoverer"] = Text(o.orbit.discoverer);
    orbit["source"] = Text(o.orbit.source);
    orbit["time_scale"] = o.orbit.scale == EpochScale::kYears ? "years" : "besselian-dates";
    orbit["elements"] = ElementsJson(o.orbit.elements);
    orbit["orbit_equinox"] = Number(o.ephemeris.orbitEquinox);
    orbit["equinox"] = EquinoxName(o.ephemeris.equinox);
    orbit["ra"] = NumberOrNull(o.orbit.raDegrees);
    orbit["dec"] = NumberOrNull(o.orbit.decDegrees);
    orbit["with_errors"] = o.ephemeris.withErrors;
    JsonDocument rows = JsonDocument::array();
    for (const EphemerisRow& row : o.ephemeris.rows) {
      JsonDocument r;
      r["epoch"] = Number(row.epoch);
      r["theta"] = PositionAngleAsDouble(row.theta);
      r["rho"] = Number(row.rho);
      r["sigma_theta"] = NumberOrNull(row.sigmaTheta);
      r["sigma_rho"] = NumberOrNull(row.sigmaRho);
      r["equinox"] = Number(EquinoxOfRow(o.ephemeris, row));
      rows.push_back(r);
    }
    orbit["rows"] = rows;
    list.push_back(orbit);
  }
  JsonDocument document;
  document["orbits"] = list;
  return JsonText(document);
}

std::string CatalogueJson(const std::vector<CatalogueOrbit>& orbits) {
  JsonDocument list = JsonDocument::array();
  for (const CatalogueOrbit& o : orbits) {
    JsonDocument orbit;
    orbit["line"] = Text(FormatCatalogueLine(o));
    orbit["source"] = Text(o.source);
    orbit["position"] = Text(o.position);
    orbit["ra"] = NumberOrNull(o.raDegrees);
    orbit["dec"] = NumberOrNull(o.decDegrees);
    orbit["wds"] = Text(o.wds);
    orbit["discoverer"] = Text(o.discoverer);
    orbit["ads"] = Whole(o.ads);
    orbit["hd"] = Whole(o.hd);
    orbit["hip"] = Whole(o.hip);
    orbit["magnitudes"] =
        JsonDocument::array({MagnitudeJson(o.magnitude1), MagnitudeJson(o.magnitude2)});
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
    orbit["grade"] = o.grade == ' ' ? JsonDocument(nullptr) : JsonDocument(std::string(1, o.grade));
    orbit["notes"] = o.notes;
    orbit["reference"] = Text(o.reference);
    orbit["figure_file"] = Text(o.figureFile);
    list.push_back(orbit);
  }
  JsonDocument document;
  document["orbits"] = list;
  return JsonText(document);
}

std::string SummaryJson(const PairSummary& summary) {
  JsonDocument json = JsonDocument::object();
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
