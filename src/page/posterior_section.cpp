/*
 * Builds the posterior section of a pair's page as one HTML string, appended to from top to
 * bottom. Without a posterior it closes the section after a single note; with one it adds the
 * chain's figures, the warnings that apply, the table of elements, the corner plot and, when there
 * are rows for it, an ephemeris table. Cells are put into rows and rows into tables by small
 * helpers, which escape the text they are given but write tags and class names as they stand.
 */
#include "page/posterior_section.hpp"

#include <algorithm>
#include <vector>

#include "errors/element_error_texts.hpp"
#include "posterior/corner_plot.hpp"
#include "posterior/posterior_listing.hpp"
#include "text/markup_text.hpp"
#include "text/number_text.hpp"
#include "text/shown_numbers.hpp"

namespace {

constexpr const char* kInterval = " \xE2\x80\x93 ";  // an en dash between blanks

// Only the text is escaped; the tag goes in unchanged, so it has to be a plain element name.
std::string Cell(const std::string& text, const char* tag = "td") {
  return std::string("<") + tag + ">" + EscapeMarkup(text) + "</" + tag + ">";
}

// The first cell is a "th" whatever `head` says, so it heads its row; `head` sets the tag of the
// others, and "th" there makes a heading row. Row({"P", "12"}) gives
// <tr><th>P</th><td>12</td></tr>.
std::string Row(const std::vector<std::string>& cells, const char* head = "td") {
  std::string row = "<tr>";
  for (std::size_t k = 0; k < cells.size(); ++k) row += Cell(cells[k], k == 0 ? "th" : head);
  return row + "</tr>\n";
}

std::string QuantityRow(const std::string& name, const QuantityPosterior& q,
                        const std::string& unit) {
  // Half the width of the 68 % interval sets the decimals, so that all columns of a row share one
  // precision: 10.2 and 10.6 give a half-width of 0.2, shown to two digits. The cap of 12 limits
  // the decimals when the interval is very narrow.
  const int decimals = std::min(DecimalsForDigits((q.p84 - q.p16) / 2, 2), 12);
  return Row({name, WithMinusSign(FixedText(q.median, decimals)),
              WithMinusSign(FixedText(q.p16, decimals)) + kInterval +
                  WithMinusSign(FixedText(q.p84, decimals)),
              WithMinusSign(FixedText(q.p2_5, decimals)) + kInterval +
                  WithMinusSign(FixedText(q.p97_5, decimals)),
              WithMinusSign(FixedText(q.maximumPosterior, decimals)), unit});
}

// Callers pass plain text, since markup within it would be escaped and shown literally.
std::string Paragraph(const std::string& classes, const std::string& text) {
  return "<p class=\"" + classes + "\">" + EscapeMarkup(text) + "</p>\n";
}

}  // namespace

std::string PosteriorSectionHtml(const PairPage& page) {
  std::string html = "<section id=\"posterior\">\n<h2>Posterior</h2>\n";
  // An empty problem means there is nothing to report but the absence. A problem is set between
  // "No posterior: " and a full stop, so it must come without its own.
  if (!page.posterior) {
    html += Paragraph("note no-posterior",
                      page.posteriorProblem.empty()
                          ? "No posterior: orbit-tools posterior samples one and saves it in "
                            "the pair's folder (posterior.json) for this page."
                          : "No posterior: " + page.posteriorProblem + ".");
    return html + "</section>\n";
  }
  const PosteriorResult& r = *page.posterior;
  html += Paragraph(
      "note", std::to_string(r.samples) + " samples of " + std::to_string(r.walkers) +
                  " walkers (an affine-invariant ensemble sampler), seed " +
                  std::to_string(r.seed) + "; acceptance " + SignificantText(r.acceptance, 2) +
                  ", autocorrelation time up to " + SignificantText(r.autocorrelationTime, 3) +
                  " steps, effective samples " + SignificantText(r.effectiveSamples, 3) + ".");
  if (r.lengthen)
    html +=
        Paragraph("note flag short-chain", "The chain is too short: it should be about " +
                                               SignificantText(*r.lengthen, 3) +
                                               " times longer to reach 50 autocorrelation times.");
  if (r.poorlyConstrained)
    html += Paragraph("note flag poorly-constrained",
                      "The orbit is poorly constrained: the period's 68 % interval is wider "
                      "than 20 % of its median on either side.");
  // Each flag gives a paragraph of its own. Its element is used unchecked as an index into
  // kElementNames and must lie within that table.
  for (const BoundFlag& f : r.boundFlags)
    html += Paragraph("note flag bound", std::string("The posterior runs into the ") +
                                             (f.upper ? "upper" : "lower") + " bound of " +
                                             kElementNames[f.element] + " (" +
                                             SignificantText(f.bound, 3) + ").");
  html += "<div class=\"scroll\">\n<table class=\"posterior\">\n<thead>";
  html += Row({"element", "median", "68 %", "95 %", "max. posterior", "unit"}, "th");
  html += "</thead>\n<tbody>\n";
  // One index reads labels, r.elements and kElementUnits, so the three must keep the same order.
  // The last two labels are the UTF-8 bytes of capital and small omega.
  const char* const labels[kElementCount] = {"P", "T", "e", "a", "i", "\xCE\xA9", "\xCF\x89"};
  for (int k = 0; k < kElementCount; ++k)
    html += QuantityRow(labels[k], r.elements[k], kElementUnits[k]);
  if (r.mass) html += QuantityRow("mass sum", *r.mass, "Msun");
  html += "</tbody>\n</table>\n</div>\n";
  // The plot is markup itself and is added unescaped; escaping would show its tags as text.
  html += "<figure class=\"corner-plot\">\n" + CornerPlotSvg(r, page.title) + "\n";
  html += "<figcaption>" +
          EscapeMarkup(
              "The posterior's histograms and 2-D densities of the elements; the orbit "
              "figure above draws 100 of its orbits faintly.") +
          "</figcaption>\n</figure>\n";
  // Without rows the heading is left out too, so no empty table appears.
  if (!page.posteriorEphemeris.empty()) {
    html +=
        "<h3>Ephemeris of the posterior</h3>\n<div class=\"scroll\">\n"
        "<table class=\"posterior-ephemeris\">\n<thead>";
    // The column heads are theta in degrees and rho in arcseconds, written as UTF-8 bytes. Unlike
    // the elements' table, the rows below have fixed decimals: 1 for the epoch, 2 for theta and 4
    // for rho.
    html += Row({"epoch", "\xCE\xB8 (\xC2\xB0)", "68 %", "\xCF\x81 (\xE2\x80\xB3)", "68 %"}, "th");
    html += "</thead>\n<tbody>\n";
    for (const PosteriorEphemerisRow& row : page.posteriorEphemeris)
      html += Row({FormatEpoch(row.epoch, 1), FixedText(row.theta.median, 2),
                   FixedText(row.theta.p16, 2) + kInterval + FixedText(row.theta.p84, 2),
                   FixedText(row.rho.median, 4),
                   FixedText(row.rho.p16, 4) + kInterval + FixedText(row.rho.p84, 4)});
    html += "</tbody>\n</table>\n</div>\n";
  }
  return html + "</section>\n";
}
