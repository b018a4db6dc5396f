/*
 * Writes catalogue orbits as one JSON text, with a record per orbit in the order given. Each
 * record holds the formatted line beside its separate fields, and the helpers build the parts for
 * elements and magnitudes. Keys are set whether or not a value is known, so the records share one
 * shape.
 */
#include "catalogue/catalogue_json.hpp"

#include "text/json_text.hpp"

namespace {

// An absent number sets both keys to null. The count of decimals is kept apart because a number
// alone cannot tell 0.10 from 0.1.
void PutCatalogueNumber(const std::optional<CatalogueNumber>& n, const char* value,
                        const char* decimals, JsonDocument& into) {
  into[value] = n ? JsonNumber(n->value) : JsonDocument(nullptr);
  into[decimals] = n ? JsonDocument(n->decimals) : JsonDocument(nullptr);
}

JsonDocument CatalogueElementJson(const CatalogueElement& element) {
  JsonDocument json;
  PutCatalogueNumber(element.value, "value", "decimals", json);
  PutCatalogueNumber(element.error, "error", "error_decimals", json);
  return json;
}

// The flag characters before and after a magnitude are left out here; in the record they show only
// in the line.
JsonDocument MagnitudeJson(const CatalogueMagnitude& m) {
  return m.value ? JsonNumber(m.value->value) : JsonDocument(nullptr);
}

}  // namespace

std::string CatalogueJson(const std::vector<CatalogueOrbit>& orbits) {
  JsonDocument list = JsonDocument::array();
  for (const CatalogueOrbit& o : orbits) {
    JsonDocument orbit;
    // FormatCatalogueLine stops the run when a field cannot hold its value, so one such orbit
    // means that no JSON is returned.
    orbit["line"] = JsonString(FormatCatalogueLine(o));
    orbit["source"] = JsonString(o.source);
    orbit["position"] = JsonString(o.position);
    orbit["ra"] = JsonNumberOrNull(o.raDegrees);
    orbit["dec"] = JsonNumberOrNull(o.decDegrees);
    orbit["wds"] = JsonString(o.wds);
    orbit["discoverer"] = JsonString(o.discoverer);
    orbit["ads"] = JsonWhole(o.ads);
    orbit["hd"] = JsonWhole(o.hd);
    orbit["hip"] = JsonWhole(o.hip);
    // The letters of a component after a star number ("J" of HD 10361J).
    orbit["ads_letters"] = JsonString(o.adsLetters);
    orbit["hd_letters"] = JsonString(o.hdLetters);
    orbit["hip_letters"] = JsonString(o.hipLetters);
    orbit["magnitudes"] =
        JsonDocument::array({MagnitudeJson(o.magnitude1), MagnitudeJson(o.magnitude2)});
    orbit["P"] = CatalogueElementJson(o.period);
    // Has to follow the assignment above, which replaces the whole object. The enum's value is the
    // flag letter itself, such as "y".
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
    orbit["equinox"] = JsonWhole(o.equinox);
    orbit["last_observation"] = JsonWhole(o.lastObservation);
    // A blank stands for no grade in the orbit and becomes null here.
    orbit["grade"] = o.grade == ' ' ? JsonDocument(nullptr) : JsonDocument(std::string(1, o.grade));
    orbit["notes"] = o.notes;
    orbit["reference"] = JsonString(o.reference);
    orbit["figure_file"] = JsonString(o.figureFile);
    list.push_back(orbit);
  }
  JsonDocument document;
  document["orbits"] = list;
  return JsonText(document);
}
