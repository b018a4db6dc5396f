/*
 * Builds the HTML section for a combined orbit as one string, appended to strictly from top to
 * bottom. CombinedSectionHtml opens and closes the section's elements, Head starts a table and Row
 * formats one line of it, so the tags balance only if the caller closes what Head opened. Texts
 * from the solution's parameters, units, data types and notes go through EscapeMarkup, while the
 * figure's SVG is inserted as markup.
 */
#include "page/combined_section.hpp"

#include <cmath>

#include "combined/combined_output.hpp"
#include "errors/element_error_texts.hpp"
#include "figures/svg_velocity_figure.hpp"
#include "text/markup_text.hpp"
#include "text/quoted_value.hpp"
#include "text/shown_numbers.hpp"

namespace {

constexpr const char* kPlusMinus = "\xC2\xB1";

struct Label {
  const char* name;  // the parameter's
  const char* text;
};

// Names are matched exactly, including case. Symbols are written as UTF-8 bytes, so they don't
// depend on the encoding of the source file.
constexpr Label kLabels[] = {{"P", "period P"},
                             {"T", "periastron T"},
                             {"e", "eccentricity e"},
                             {"a", "semi-major axis a"},
                             {"i", "inclination i"},
                             {"Node", "node \xCE\xA9"},
                             {"omega", "periastron argument \xCF\x89"},
                             {"K1", "semi-amplitude K\xE2\x82\x81 (A)"},
                             {"K2", "semi-amplitude K\xE2\x82\x82 (B)"},
                             {"V0", "systemic velocity V\xE2\x82\x80"}};

// A linear search; a name without an entry is shown as it stands, so a new parameter still gets a
// row.
std::string LabelOf(const std::string& name) {
  for (const Label& l : kLabels)
    if (name == l.name) return l.text;
  return name;
}

// The data types as the page names them.
std::string DataName(const std::string& name) {
  if (name == "rv_primary") return "velocities of A";
  if (name == "rv_secondary") return "velocities of B";
  return name;
}

// "arcsec" becomes a double prime and "deg" a degree sign; other units pass through unchanged.
std::string UnitText(const std::string& unit) {
  if (unit == "arcsec") return "\xE2\x80\xB3";
  if (unit == "deg") return "\xC2\xB0";
  return unit;
}

// The attributes go into the tag unescaped, so the caller must escape any variable part; label,
// numbers and unit are escaped here.
std::string Row(const std::string& attributes, const std::string& label, Extended value,
                Extended sigma, bool fixed, const std::string& unit) {
  std::string shown;
  std::string error;
  // A fixed parameter has no fitted error: sigma is ignored and the word "fixed" takes its column.
  if (fixed) {
    shown = FixedText(value, 6);
    error = "fixed";
  } else {
    const QuotedValue q = QuoteWithError(value, sigma);
    shown = q.value;
    // With an infinite or NaN sigma, the error text stands alone, without a plus-minus sign before
    // it.
    error = std::isfinite(sigma) ? std::string(kPlusMinus) + " " + q.error : q.error;
  }
  return "<tr " + attributes + "><th scope=\"row\">" + EscapeMarkup(label) +
         "</th><td class=\"value\">" + EscapeMarkup(WithMinusSign(shown)) +
         "</td><td class=\"sigma\">" + EscapeMarkup(error) + "</td><td class=\"unit\">" +
         EscapeMarkup(unit) + "</td></tr>\n";
}

// Leaves table and tbody open for the rows that follow. The caption is inserted unescaped, so it
// must be valid markup.
std::string Head(const char* caption) {
  return std::string("<table class=\"combined\">\n<caption>") + caption +
         "</caption>\n<thead><tr><th scope=\"col\" class=\"label\">quantity</th>"
         "<th scope=\"col\">value</th><th scope=\"col\" class=\"sigma\">\xC2\xB1 \xCF\x83</th>"
         "<th scope=\"col\"></th></tr></thead>\n<tbody>\n";
}

}  // namespace

std::string CombinedSectionHtml(const CombinedSolution& s, const std::string& title) {
  std::string html = "<section id=\"combined\">\n<h2>Combined orbit</h2>\n";
  html += "<div class=\"summary\">\n<div>\n" + Head("Elements of the combined orbit");
  // Parameters and sigmas are parallel: sigma[k] belongs to parameters[k], so sigma needs an entry
  // for each parameter, fixed ones included.
  for (std::size_t k = 0; k < s.fit.parameters.size(); ++k) {
    const FitParameter& p = s.fit.parameters[k];
    html += Row("data-parameter=\"" + EscapeMarkup(p.name) + "\"", LabelOf(p.name), p.value,
                s.fit.sigma[k], p.fixed, UnitText(p.unit));
  }
  html += "</tbody>\n</table>\n</div>\n<div>\n" + Head("Masses and distance");
  // Without masses the table keeps its caption and header over an empty body, and the closing tags
  // below still match.
  if (s.masses) {
    const CombinedMasses& m = *s.masses;
    // Appends straight to html, so the order of the calls is the order of the rows; none of these
    // quantities is marked fixed.
    auto row = [&html](const char* key, const char* label, const ValueWithSigma& v,
                       const char* unit) {
      html += Row(std::string("data-quantity=\"") + key + "\"", label, v.value, v.sigma, false,
                  unit);
    };
    row("semi_major_axis_au", "semi-major axis", m.semiMajorAxisAu, "AU");
    if (m.orbitalParallax) row("orbital_parallax", "orbital parallax", *m.orbitalParallax, "mas");
    row("mass_sum", "mass sum of A and B", m.massSum, "M\xE2\x98\x89");
    row("mass_primary", "mass of A", m.massPrimary, "M\xE2\x98\x89");
    row("mass_secondary", "mass of B", m.massSecondary, "M\xE2\x98\x89");
  }
  html += "</tbody>\n</table>\n<table class=\"combined-fit\">\n<caption>Fit</caption>\n<tbody>\n";
  for (const FitDataChi2& c : s.fit.chi2PerType)
    html += "<tr><th scope=\"row\">\xCF\x87\xC2\xB2 of the " + EscapeMarkup(DataName(c.name)) +
            "</th><td class=\"value\">" +
            EscapeMarkup(SignificantText(c.chi2, 4)) + "</td><td class=\"unit\">n = " +
            std::to_string(c.measures) + "</td></tr>\n";
  html += "<tr><th scope=\"row\">\xCF\x87\xC2\xB2/\xCE\xBD</th><td class=\"value\">" +
          EscapeMarkup(SignificantText(s.fit.unitWeightVariance, 4)) +
          "</td><td class=\"unit\">\xCE\xBD = " + std::to_string(s.fit.degreesOfFreedom) +
          "</td></tr>\n</tbody>\n</table>\n</div>\n</div>\n<ul class=\"notes\">\n";
  for (const std::string& note : CombinedNotes(s))
    html += "<li class=\"note\">" + EscapeMarkup(note) + "</li>\n";
  // The title is used only by the figure. In the caption the literal is split before "C" because a
  // hex escape takes in every hex digit that follows, and "C" is one.
  html += "</ul>\n<div class=\"figures\">\n<figure class=\"velocity-figure\">\n" +
          VelocityFigureSvg(s, title) +
          "\n<figcaption>Radial velocities of A (filled circles) and B (open squares) against "
          "phase from periastron, with the curves of the combined orbit and their "
          "O\xE2\x88\x92" "C below.</figcaption>\n</figure>\n</div>\n</section>\n";
  return html;
}
