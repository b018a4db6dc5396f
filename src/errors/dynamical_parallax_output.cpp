/*
 * Renders one solved dynamical parallax in two forms, as text lines for a listing and as an
 * ordered JSON object. Both functions read the result together with the inputs it was solved from,
 * so a reader can redo the calculation. The text rounds each figure to fixed or trimmed decimals,
 * while the JSON passes its figures through one conversion to double. Neither function changes or
 * checks the result.
 */
#include "errors/dynamical_parallax_output.hpp"

#include <cmath>

#include "errors/element_error_texts.hpp"
#include "platform/number_format.hpp"

namespace {

using Json = nlohmann::ordered_json;

// JSON has no token for infinity or NaN, so such a value is written as null here. A finite one is
// narrowed to double, the type JSON numbers are stored in.
Json Number(Extended x) {
  if (!std::isfinite(x)) return nullptr;
  return static_cast<double>(x);
}

std::string Mag(Extended x) { return FormatTrimmedFixed(x, 4); }

}  // namespace

std::string DynamicalParallaxText(const DynamicalParallax& d, const DynamicalParallaxInput& in) {
  std::string text = "dynamical parallax: ";
  // With an error the decimals of the value follow from the error; without one three decimals are
  // fixed.
  text +=
      d.parallaxError ? QuotedText(d.parallax, *d.parallaxError) : FormatFixed(d.parallax, 0, 3);
  text += " mas (masses " + FormatFixed(d.masses[0], 0, 4) + " and " +
          FormatFixed(d.masses[1], 0, 4) + " solar masses, M_bol " +
          FormatFixed(d.bolometricMagnitudes[0], 0, 3) + " and " +
          FormatFixed(d.bolometricMagnitudes[1], 0, 3) + "; " + std::to_string(d.steps) +
          " steps from masses " + FormatTrimmedFixed(in.startMasses[0], 6) + " and " +
          FormatTrimmedFixed(in.startMasses[1], 6) + ", changes below 1e-6 solar masses after " +
          std::to_string(d.stepsToReportedTolerance) + ")\n";
  text += "  mass-luminosity relation: " + in.relation.name + "\n";
  text += "  m = " + Mag(in.magnitudes[0]) + " and " + Mag(in.magnitudes[1]) +
          ", BC = " + Mag(in.bolometricCorrections[0]) + " and " +
          Mag(in.bolometricCorrections[1]) + "; " + kBolometricCorrectionSign + "\n";
  if (d.parallaxError)
    text +=
        "  its error from those of a and P (their covariance), by the closed form's "
        "derivatives\n";
  return text;
}

Json DynamicalParallaxJson(const DynamicalParallax& d, const DynamicalParallaxInput& in) {
  // A braced list becomes an object only when each of its items is a pair starting with a string.
  // The two-number lists for masses, magnitudes and corrections therefore become arrays, while
  // "relation" becomes a nested object.
  return {{"parallax", Number(d.parallax)},
          {"parallax_error", d.parallaxError ? Number(*d.parallaxError) : Json(nullptr)},
          {"mass_primary", Number(d.masses[0])},
          {"mass_secondary", Number(d.masses[1])},
          {"bolometric_magnitudes",
           {Number(d.bolometricMagnitudes[0]), Number(d.bolometricMagnitudes[1])}},
          {"steps", d.steps},
          {"steps_to_1e-6", d.stepsToReportedTolerance},
          {"start_masses", {Number(in.startMasses[0]), Number(in.startMasses[1])}},
          {"relation",
           {{"name", in.relation.name},
            {"form", "log10 M = intercept + slope M_bol"},
            {"intercept", Number(in.relation.intercept)},
            {"slope", Number(in.relation.slope)}}},
          {"magnitudes", {Number(in.magnitudes[0]), Number(in.magnitudes[1])}},
          {"bolometric_corrections",
           {Number(in.bolometricCorrections[0]), Number(in.bolometricCorrections[1])}},
          {"bc_sign", kBolometricCorrectionSign},
          {"P", Number(in.P)},
          {"a", Number(in.a)}};
}
