/*
 * Presents a finished combined solution as a text listing and as JSON. Both start from the general
 * output of the fit and add the masses, and both take their remarks from CombinedNotes, so the two
 * forms carry the same notes. Missing results are left out of the listing but written as null in
 * the JSON.
 */
#include "combined/combined_output.hpp"

#include <cmath>

#include "fit/fit_output.hpp"
#include "platform/number_format.hpp"
#include "errors/element_error_texts.hpp"

namespace {

using Json = nlohmann::ordered_json;

// JSON has no infinity or NaN, so such a value becomes null; this is how the infinite sigma of an
// undetermined parameter shows. Finite values are narrowed to double.
Json Number(Extended x) {
  if (!std::isfinite(x)) return nullptr;
  return static_cast<double>(x);
}

Json ValueJson(const ValueWithSigma& v) {
  return {{"value", Number(v.value)}, {"sigma", Number(v.sigma)}};
}

std::string Line(const char* label, const ValueWithSigma& v, const char* unit) {
  return std::string(label) + " = " + QuotedText(v.value, v.sigma) + " " + unit + "\n";
}

}  // namespace

// The notes on the weighting, the measures fitted and the time scale are given for every solution.
// The others depend on the solution, and their order here is the order in both outputs.
std::vector<std::string> CombinedNotes(const CombinedSolution& s) {
  std::vector<std::string> notes;
  notes.push_back("positions weighed by " + s.positionWeighting);
  notes.push_back("every measure of input.txt is fitted but those of sigma >= 1 arcsec: the "
                  "outliers a run of orbit excluded are not left out");
  // The error is held in arcsec and shown in mas: 0.0125 reads as 12.5 mas. The JSON field
  // visual_unit_weight_error keeps it in arcsec.
  if (s.visualUnitWeightError)
    notes.push_back("the positions' sigma are their relative weights scaled by the error of unit "
                    "weight of the visual fit alone, " +
                    FormatTrimmedFixed(*s.visualUnitWeightError * 1000, 3) + " mas");
  notes.push_back("velocities: time scale " + s.timeScales);
  if (s.rvFloor > 0)
    notes.push_back("a floor of " + FormatTrimmedFixed(s.rvFloor, 6) +
                    " km/s added in quadrature to every velocity sigma");
  // The escapes are the UTF-8 bytes of chi squared, a two-way arrow and the degree sign. A hex
  // escape runs on through any hex digits after it, so the character following each sequence
  // matters when the text is edited.
  if (s.nodeTurned)
    notes.push_back("the velocities chose the node and omega half a turn from the start's: a "
                    "visual orbit leaves that open, but if the start's quadrant is known, the "
                    "labels A and B of rv.txt are the other way round from the positions' "
                    "(swapped labels give the same \xCF\x87\xC2\xB2 with K1 \xE2\x86\x94 K2 and "
                    "Node, omega + 180\xC2\xB0)");
  if (s.primaryLighter)
    notes.push_back("the primary (A of rv.txt) comes out lighter than the secondary: are the "
                    "labels A and B swapped?");
  // The reason is inferred from the kind of pair, not passed on by the mass calculation. A further
  // cause for absent masses there would need its own wording here.
  if (!s.masses)
    notes.push_back(s.doubleLined ? "no masses: sin i or K1 + K2 is 0"
                                  : "no masses: a single-lined pair needs a parallax in pair.txt");
  return notes;
}

std::string CombinedListing(const CombinedSolution& s) {
  std::string text = "Combined orbit (" + std::string(s.doubleLined ? "double" : "single") +
                     "-lined)\n" + FitListing(s.fit, s.startSource);
  if (s.masses) {
    const CombinedMasses& m = *s.masses;
    text += Line("a", m.semiMajorAxisAu, "AU");
    // Present for a double-lined pair only; a single-lined one takes its parallax as an input.
    if (m.orbitalParallax) text += Line("orbital parallax", *m.orbitalParallax, "mas");
    text += Line("M_A + M_B", m.massSum, "solar masses");
    text += Line("M_A", m.massPrimary, "solar masses");
    text += Line("M_B", m.massSecondary, "solar masses");
  }
  for (const std::string& note : CombinedNotes(s)) text += "note: " + note + "\n";
  return text;
}

Json CombinedJson(const CombinedSolution& s) {
  Json json = FitResultJson(s.fit, s.startSource);
  const bool masses = s.masses.has_value();
  // The test of masses comes first, so the inner optional is read only when there are masses. The
  // key is written in either case, which lets a reader of the JSON count on it and test for null.
  json["orbital_parallax"] =
      masses && s.masses->orbitalParallax ? ValueJson(*s.masses->orbitalParallax) : Json(nullptr);
  json["semi_major_axis_au"] = masses ? ValueJson(s.masses->semiMajorAxisAu) : Json(nullptr);
  json["mass_primary"] = masses ? ValueJson(s.masses->massPrimary) : Json(nullptr);
  json["mass_secondary"] = masses ? ValueJson(s.masses->massSecondary) : Json(nullptr);
  json["mass_sum"] = masses ? ValueJson(s.masses->massSum) : Json(nullptr);
  Json correlations = Json::object();
  // The matrix covers the free parameters only, so i and j are positions among them and fit.free
  // leads to the names. Each pair appears twice, as P then e and as e then P, and the diagonal is
  // included. A fixed parameter has no row.
  for (std::size_t i = 0; i < s.fit.free.size(); ++i) {
    Json row = Json::object();
    for (std::size_t j = 0; j < s.fit.free.size(); ++j)
      row[s.fit.parameters[static_cast<std::size_t>(s.fit.free[j])].name] = Number(
          s.fit.correlation(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)));
    correlations[s.fit.parameters[static_cast<std::size_t>(s.fit.free[i])].name] = row;
  }
  json["correlations"] = correlations;
  // The ordered JSON type keeps keys in the order they are first assigned, so moving these lines
  // changes the layout of the output.
  json["double_lined"] = s.doubleLined;
  json["time_scale"] = s.timeScales;
  json["rv_floor"] = Number(s.rvFloor);
  json["position_weighting"] = s.positionWeighting;
  json["visual_unit_weight_error"] =
      s.visualUnitWeightError ? Number(*s.visualUnitWeightError) : Json(nullptr);
  json["notes"] = CombinedNotes(s);
  return json;
}
