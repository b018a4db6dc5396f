/*
 * Turns a filled PairPage into one HTML document built up in a single string. PairPageHtml creates
 * an Html accumulator and hands it to the table and section functions in reading order; they
 * append to it, while the figures, the combined section and the posterior section come back as
 * finished markup and are inserted as they are. Data travels as plain text and is escaped where it
 * enters the markup. The optional parts of the page decide what appears, above all page.errors,
 * which governs the sigma column, the grade and several rows.
 */
#include "page/html_page.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "errors/element_digits.hpp"
#include "errors/element_error_texts.hpp"
#include "page/combined_section.hpp"
#include "page/html_page_style.hpp"
#include "page/posterior_section.hpp"
#include "text/markup_text.hpp"
#include "text/number_text.hpp"
#include "text/quoted_value.hpp"
#include "text/shown_numbers.hpp"
#include "figures/svg_orbit_figure.hpp"
#include "figures/svg_residual_figure.hpp"
#include "ephemeris/ephemeris_listing.hpp"
#include "platform/file_facts.hpp"

namespace {

constexpr const char* kArcsec = "\xE2\x80\xB3";
constexpr const char* kDegree = "\xC2\xB0";
constexpr const char* kMinus = "\xE2\x88\x92";
constexpr const char* kPlusMinus = "\xC2\xB1";
constexpr const char* kMiddleDot = " \xC2\xB7 ";

// A number for a table cell, with a minus sign.
std::string Number(Extended value, int decimals) {
  return WithMinusSign(FixedText(value, decimals));
}

// Expects n of 0 or more: 7 gives 07, but -5 would give 0-5, which is why DeclinationText sets its
// sign apart.
std::string TwoDigits(int n) {
  std::string text = n < 10 ? "0" : "";
  text += std::to_string(n);
  return text;
}

std::string UtcText(std::int64_t seconds) {
  const UtcTime t = UtcTimeOf(seconds);
  return std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + " " +
         TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + " UTC";
}

// Sexagesimal hours (h m s, two decimals) of a right ascension and degrees
// (d m s, one decimal) of a declination, rounded as a whole so that no
// field shows 60.
std::string RightAscensionText(Extended degrees) {
  // Rounds once, to hundredths of a second of time, and cuts the fields out of that integer, so a
  // carry runs through all of them. An hour is 15 degrees: 187.5 degrees give 4500000 hundredths,
  // shown as 12h 30m 00.00s.
  long long hundredths = std::llround(degrees / 15 * 3600 * 100);
  // Rounding can reach a full day: 359.9999999 degrees give 8639999.998, rounded to 8640000, and
  // the remainder turns 24h into 00h 00m 00.00s.
  hundredths %= 24LL * 3600 * 100;
  const long long seconds = hundredths / 100;
  return TwoDigits(static_cast<int>(seconds / 3600)) + "h\xC2\xA0" +
         TwoDigits(static_cast<int>(seconds / 60 % 60)) + "m\xC2\xA0" +
         TwoDigits(static_cast<int>(seconds % 60)) + "." +
         TwoDigits(static_cast<int>(hundredths % 100)) + "s";
}

std::string DeclinationText(Extended degrees) {
  // Works on the absolute value, so that division and remainder see no negative number: -12.5
  // degrees give 450000 tenths of an arcsecond, 45000 seconds, and so the fields 12, 30 and 00.0.
  const long long tenths = std::llround(std::fabs(degrees) * 3600 * 10);
  const long long seconds = tenths / 10;
  // The sign follows the rounded value: -0.000001 degrees round to 0 tenths and show a plus, not a
  // negative zero. It is written apart from the degrees because -0.5 has 0 whole degrees and would
  // lose it there.
  return std::string(degrees < 0 && tenths > 0 ? kMinus : "+") +
         TwoDigits(static_cast<int>(seconds / 3600)) + kDegree + "\xC2\xA0" +
         TwoDigits(static_cast<int>(seconds / 60 % 60)) + "\xE2\x80\xB2\xC2\xA0" +
         TwoDigits(static_cast<int>(seconds % 60)) + "." + std::to_string(tenths % 10) + kArcsec;
}

// The line of designations, position and parallax under the name; empty
// without any.
std::string FactsLine(const PairInfo& info, const std::string& title) {
  std::vector<std::string> parts;
  if (info.discoverer && *info.discoverer != title) parts.push_back(*info.discoverer);
  if (info.wds) parts.push_back("WDS " + *info.wds);
  if (info.ads) parts.push_back("ADS " + std::to_string(*info.ads));
  if (info.hd) parts.push_back("HD " + std::to_string(*info.hd));
  if (info.hip) parts.push_back("HIP " + std::to_string(*info.hip));
  if (info.raDegrees && info.decDegrees)
    parts.push_back("\xCE\xB1\xC2\xA0" + RightAscensionText(*info.raDegrees) + ", \xCE\xB4\xC2\xA0" +
                    DeclinationText(*info.decDegrees) + " (J2000)");
  if (info.parallax) parts.push_back("parallax " + ParallaxText(*info.parallax) + " mas");
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : kMiddleDot) + part;
  return line;
}

// Accumulates the page's text.
class Html {
 public:
  // Raw and Line add their text unescaped, so callers pass markup whose data has already gone
  // through EscapeMarkup.
  void Raw(std::string_view text) { text_ += text; }
  void Line(std::string_view text) {
    text_ += text;
    text_ += '\n';
  }
  // <tag attributes>escaped text</tag>
  void Element(std::string_view tag, std::string_view attributes, std::string_view text) {
    // Only the text is escaped; tag and attributes go in as given and have to be finished markup,
    // quotes included.
    text_ += '<';
    text_ += tag;
    if (!attributes.empty()) {
      text_ += ' ';
      text_ += attributes;
    }
    text_ += '>' + EscapeMarkup(text) + "</" + std::string(tag) + ">\n";
  }
  // Moves the text out instead of copying it, so this is the last call on an Html; its content is
  // not to be relied on afterwards.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// Escapes each cell and gives its tag no attributes. MeasuresTable searches the result for that
// bare opening tag, so a change of form here would break its replacement.
std::string Cells(const std::vector<std::string>& cells, std::string_view tag = "td") {
  std::string row;
  for (const std::string& c : cells) {
    row += '<';
    row += tag;
    row += '>';
    row += EscapeMarkup(c);
    row += "</";
    row += tag;
    row += '>';
  }
  return row;
}

// Takes plain text in its last three arguments and escapes it here; text already escaped by the
// caller would show its character references.
void RowOf(Html& html, std::string_view label, const std::string& value, std::string_view unit) {
  html.Line("<tr><th scope=\"row\">" + EscapeMarkup(label) + "</th><td class=\"value\">" +
            EscapeMarkup(value) + "</td><td class=\"unit\">" + EscapeMarkup(unit) + "</td></tr>");
}

// A row of a value with its error, as orbit-tools errors quotes them: the
// error to two significant digits, the value to its place but never to
// fewer than leastDecimals; "not determined" in place of an infinite error.
std::string QuotedRow(std::string_view attributes, std::string_view label, Extended value,
                      Extended error, std::string_view unit,
                      int leastDecimals = kNoLeastDecimals) {
  const QuotedValue q = QuoteWithError(value, error, leastDecimals);
  // For an error that is not finite, q.error holds words instead of a number, and no plus-minus
  // sign is set before them.
  const std::string sigma =
      std::isfinite(error) ? std::string(kPlusMinus) + " " + q.error : q.error;
  // The attributes are inserted unescaped. The row has four cells, one more than a row without
  // errors, so ElementsTable adds its sigma heading only when page.errors is set.
  return "<tr" + std::string(attributes.empty() ? "" : " ") + std::string(attributes) +
         "><th scope=\"row\">" + EscapeMarkup(label) + "</th><td class=\"value\">" +
         EscapeMarkup(WithMinusSign(q.value)) + "</td><td class=\"sigma\">" + EscapeMarkup(sigma) +
         "</td><td class=\"unit\">" + EscapeMarkup(unit) + "</td></tr>";
}

// The mass sum and the mean longitude, when the errors give them, as more
// rows of the elements' columns.
void DerivedRows(Html& html, const ElementErrors& e) {
  const bool meanLongitude = e.meanLongitude && e.meanLongitudeError;
  if (!e.mass && !meanLongitude) return;
  // This is a second body of the elements' table, so ElementsTable has to have closed its first
  // body but not yet the table.
  html.Line("<tbody class=\"derived\">");
  if (e.mass)
    html.Line(QuotedRow("data-derived=\"mass-sum\"", "mass sum", e.mass->value, e.mass->error,
                        "M\xE2\x8A\x99"));
  if (meanLongitude)
    html.Line(QuotedRow("data-derived=\"mean-longitude\"",
                        "mean longitude at " + FixedAt(e.meanEpoch, 2), *e.meanLongitude,
                        *e.meanLongitudeError, kDegree));
  html.Line("</tbody>");
}

void ElementsTable(Html& html, const PairPage& page) {
  const ReportElements& el = page.run.report->elements;
  // Labels, units and decimals are matched by position to kElementNames, to the values and sigmas
  // of page.errors and to ElementVectorOf, so the order P, T, e, a, i, node, omega must be the
  // same in all of them.
  const char* const labels[kElementCount] = {"period P",
                                             "periastron T",
                                             "eccentricity e",
                                             "semi-major axis a",
                                             "inclination i",
                                             "node \xCE\xA9",
                                             "periastron argument \xCF\x89"};
  const char* const units[kElementCount] = {"yr", "yr", "", kArcsec, kDegree, kDegree, kDegree};
  // Without errors, the places a published orbit shows, and never fewer
  // than with them.
  const int plainDecimals[kElementCount] = {
      std::max(DecimalsForDigits(el.P, 6), kElementLeastDecimals[kElementP]), 4, 4,
      std::max(DecimalsForDigits(el.a, 5), kElementLeastDecimals[kElementA]), 2, 2, 2};
  html.Line("<table class=\"elements\">");
  html.Line("<caption>Elements</caption>");
  html.Line(std::string("<thead><tr><th scope=\"col\" class=\"label\">element</th>"
                        "<th scope=\"col\">value</th>") +
            (page.errors ? "<th scope=\"col\" class=\"sigma\">\xC2\xB1 \xCF\x83</th>" : "") +
            "<th scope=\"col\"></th></tr></thead>");
  html.Line("<tbody>");
  for (int k = 0; k < kElementCount; ++k) {
    const std::string key = std::string("data-element=\"") + kElementNames[k] + "\"";
    if (page.errors) {
      // With errors, the value too is taken from page.errors and not from the report, so that
      // value and sigma come from one computation.
      html.Line(QuotedRow(key, labels[k], page.errors->values[k], page.errors->sigma[k], units[k],
                          kElementLeastDecimals[k]));
      continue;
    }
    // The period and the semi-major axis take their decimals from their own size (six and five
    // digits), raised to the least places where that gives fewer; the other five elements have
    // fixed decimals.
    const Extended value = ElementVectorOf(el)[k];
    html.Line("<tr " + key + "><th scope=\"row\">" + EscapeMarkup(labels[k]) +
              "</th><td class=\"value\">" + EscapeMarkup(Number(value, plainDecimals[k])) +
              "</td><td class=\"unit\">" + EscapeMarkup(units[k]) + "</td></tr>");
  }
  html.Line("</tbody>");
  if (page.errors) DerivedRows(html, *page.errors);
  html.Line("</table>");
  if (!page.errors)
    html.Element("p", "class=\"note no-errors\"",
                 "No errors of the elements: " + page.errorsProblem);
}

void FitTable(Html& html, const PairPage& page) {
  const Report& report = *page.run.report;
  html.Line("<table class=\"fit\">");
  html.Line("<caption>Fit of the measures</caption>");
  html.Line("<tbody>");
  RowOf(html, "measures in use n", std::to_string(report.inUse.size()), "");
  RowOf(html, "measures excluded", std::to_string(report.excluded.size()), "");
  RowOf(html, "RMS of the measures in use", SignificantText(*report.rms, kSignificantOfFigures),
        kArcsec);
  RowOf(html, "RMS of all measures", SignificantText(report.rmsAll, kSignificantOfFigures),
        kArcsec);
  if (page.errors) {
    const ElementErrors& e = *page.errors;
    RowOf(html, "error of unit weight s",
          SignificantText(e.unitWeightError, kSignificantOfUnitWeightError), kArcsec);
    // Each measure gives two coordinates and the orbit takes up seven elements: 10 measures leave
    // 2 * 10 - 7 = 13. With 3 measures it would be -1, which fits errors being known only from 4
    // measures on.
    RowOf(html, "degrees of freedom \xCE\xBD = 2n \xE2\x88\x92 7",
          std::to_string(e.degreesOfFreedom), "");
    RowOf(html, "condition number", SignificantText(e.conditionNumber, kSignificantOfFigures), "");
    if (e.weights) RowOf(html, "weights", WeightBasisText(*e.weights, e.unitWeightError), "");
  }
  html.Line("</tbody>");
  html.Line("</table>");
}

// The grade with the figures it rests on, then the flags.
void GradeTable(Html& html, const ElementErrors& e) {
  const OrbitGrade& g = e.grade;
  html.Line("<table class=\"grade\">");
  html.Element("caption", "",
               std::string("Quality grade ") + g.grade + " (" + GradeMeaning(g.grade) + ")");
  html.Line("<tbody>");
  RowOf(html, "span of the measures in use", SignificantText(g.spanPeriods, kSignificantOfFigures),
        "periods");
  RowOf(html, "largest gap in mean anomaly",
        SignificantText(g.largestPhaseGap, kSignificantOfFigures), kDegree);
  const std::string sigma = "\xCF\x83";
  // The errors of P and a are shown relative to their values, that of e as it is, since e is
  // already a pure number.
  RowOf(html, sigma + "P/P", SignificantText(g.relativeErrorP, kSignificantOfRatios), "");
  RowOf(html, sigma + "a/a", SignificantText(g.relativeErrorA, kSignificantOfRatios), "");
  RowOf(html, sigma + "e", SignificantText(g.errorE, kSignificantOfRatios), "");
  html.Line("</tbody>");
  html.Line("</table>");
  // Says outright that there are no flags and returns, so that no empty list is written.
  if (e.flags.empty()) {
    html.Element("p", "class=\"note flags\"", "Flags: none.");
    return;
  }
  html.Line("<ul class=\"flags\">");
  for (const std::string& flag : e.flags) html.Element("li", "class=\"flag\"", "Flag: " + flag);
  html.Line("</ul>");
}

void MotionTable(Html& html, const ReportMotion& m) {
  html.Line("<table class=\"motion\">");
  html.Line("<caption>Apparent motion at t0 = " + EscapeMarkup(FixedText(m.t0, 4)) + "</caption>");
  html.Line("<tbody>");
  RowOf(html, "separation \xCF\x81", Number(m.rho0, 4), kArcsec);
  RowOf(html, "position angle \xCE\xB8", Number(m.theta0, 2), kDegree);
  // The rates carry one decimal more than the quantities they belong to: 5 against 4 for the
  // separation, 3 against 2 for the angle.
  RowOf(html, "d\xCF\x81/dt", Number(m.rhoRate, 5), std::string(kArcsec) + "/yr");
  RowOf(html, "d\xCE\xB8/dt", Number(m.thetaRate, 3), std::string(kDegree) + "/yr");
  RowOf(html, "radius of curvature", Number(m.curvatureRadius, 4), kArcsec);
  html.Line("</tbody>");
  html.Line("</table>");
}

void Figures(Html& html, const PairPage& page) {
  html.Line("<section id=\"figures\">");
  html.Element("h2", "", "Figures");
  html.Line("<div class=\"figures\">");
  // Each figure in its wide layout and in its narrow one, which the style
  // sheet shows instead on a phone.
  html.Line("<figure class=\"orbit-figure\">");
  html.Raw(OrbitFigureSvg(page.orbit, page.title));
  html.Raw(OrbitFigureSvg(page.orbit, page.title, kNarrowFigureWidth));
  // The literal is split before the C because a hexadecimal escape takes in every hexadecimal
  // digit that follows: joined, the C would become part of the last byte's escape.
  html.Element("figcaption", "",
               "The apparent orbit, north up and east to the left, with the measures and their "
               "O\xE2\x88\x92" "C segments, drawn from the computed position through the "
               "measure at the magnification the legend gives.");
  html.Line("</figure>");
  html.Line("<figure class=\"residual-figure\">");
  html.Raw(ResidualFigureSvg(page.residuals, page.title));
  html.Raw(ResidualFigureSvg(page.residuals, page.title, kNarrowFigureWidth));
  html.Element("figcaption", "",
               "Residuals in separation and, along the observed separation, in position angle.");
  html.Line("</figure>");
  html.Line("</div>");
  html.Line("</section>");
}

// The ephemeris of the years after the run, with what theta is referred to
// and, without errors, why there are none.
void EphemerisSection(Html& html, const PairPage& page) {
  const OrbitEphemeris& o = page.ephemeris;
  const std::vector<EphemerisRow>& rows = o.ephemeris.rows;
  html.Line("<section id=\"ephemeris\">");
  std::string heading = "Ephemeris";
  // front and back need at least one row, so an empty ephemeris keeps the bare heading. For a run
  // in 2025 the range added is 2026 to 2035.
  if (!rows.empty())
    heading += " " + FormatEpoch(rows.front().epoch, 0) + "\xE2\x80\x93" +
               FormatEpoch(rows.back().epoch, 0);
  html.Element("h2", "", heading);
  // The year comes from reportTime, as in PageEphemerisEpochs, so the sentence and the rows agree
  // whenever the page is made.
  std::string note =
      "The predicted position at the beginning of each year after the year of "
      "the run (" +
      std::to_string(UtcTimeOf(page.reportTime).year) + "). " +
      EquinoxSentence(o, "ra and dec in pair.txt") + ".";
  if (o.ephemeris.withErrors)
    note +=
        " \xCF\x83\xCE\xB8 and \xCF\x83\xCF\x81 are propagated from the covariance of the "
        "elements.";
  html.Element("p", "class=\"note equinox\"", note);
  if (!o.ephemeris.withErrors && !o.orbit.withoutErrors.empty())
    html.Element("p", "class=\"note no-errors\"",
                 "No \xCF\x83\xCE\xB8, \xCF\x83\xCF\x81: " + o.orbit.withoutErrors);
  html.Line("<div class=\"scroll\">");
  html.Line("<table class=\"ephemeris\">");
  std::vector<std::string> heads = {"epoch", std::string("\xCE\xB8 (") + kDegree + ")",
                                    std::string("\xCF\x81 (") + kArcsec + ")"};
  // withErrors decides the two headings here and the two cells in the loop below; both tests must
  // stay the same, or cells and headings no longer match.
  if (o.ephemeris.withErrors) {
    heads.push_back(std::string("\xCF\x83\xCE\xB8 (") + kDegree + ")");
    heads.push_back(std::string("\xCF\x83\xCF\x81 (") + kArcsec + ")");
  }
  std::string head = "<thead><tr>";
  for (const std::string& h : heads) head += "<th scope=\"col\">" + EscapeMarkup(h) + "</th>";
  html.Line(head + "</tr></thead>");
  html.Line("<tbody>");
  for (const EphemerisRow& row : rows) {
    // The places of orbit-tools ephemeris.
    std::vector<std::string> cells = {FormatEpoch(row.epoch, 1),
                                      FormatPositionAngle(row.theta, 0, 2), FixedText(row.rho, 4)};
    if (o.ephemeris.withErrors) {
      // A row without a sigma still gets an empty cell, so that the cells after it stay under
      // their headings.
      cells.push_back(row.sigmaTheta ? FixedText(*row.sigmaTheta, 2) : "");
      cells.push_back(row.sigmaRho ? FixedText(*row.sigmaRho, 4) : "");
    }
    html.Line("<tr data-epoch=\"" + EscapeMarkup(FormatEpoch(row.epoch, 0)) + "\">" + Cells(cells) +
              "</tr>");
  }
  html.Line("</tbody>");
  html.Line("</table>");
  html.Line("</div>");
  html.Line("</section>");
}

// Writes either list of measures; inUse picks the table's class, the two extra columns and the
// mark on the rows, so it has to fit the list passed in.
void MeasuresTable(Html& html, const std::vector<ReportedMeasure>& measures, bool inUse) {
  html.Line("<div class=\"scroll\">");
  html.Line(std::string("<table class=\"measures ") + (inUse ? "in-use" : "excluded") + "\">");
  // Separation stands before position angle here, the other way round from the ephemeris table,
  // and the cells below follow this order. The literals are also split before c, which is a
  // hexadecimal digit too.
  std::vector<std::string> heads = {"epoch",
                                    std::string("\xCF\x81 (") + kArcsec + ")",
                                    std::string("\xCE\xB8 (") + kDegree + ")",
                                    std::string("\xCF\x81" "c (") + kArcsec + ")",
                                    std::string("\xCE\xB8" "c (") + kDegree + ")",
                                    std::string("O\xE2\x88\x92" "C \xCF\x81 (") + kArcsec + ")",
                                    std::string("O\xE2\x88\x92" "C \xCE\xB8 (") + kDegree + ")"};
  if (!inUse) {
    heads.push_back("reference");
    heads.push_back("weight");
  }
  std::string head = "<thead><tr>";
  for (const std::string& h : heads) head += "<th scope=\"col\">" + EscapeMarkup(h) + "</th>";
  html.Line(head + "</tr></thead>");
  html.Line("<tbody>");
  for (const ReportedMeasure& m : measures) {
    std::vector<std::string> cells = {FixedText(m.epoch, 4),         Number(m.rhoObserved, 4),
                                      Number(m.thetaObserved, 2),    Number(m.rhoComputed, 4),
                                      Number(m.thetaComputed, 2),    Number(m.dRho, 4),
                                      Number(m.dTheta, 2)};
    // Fills the reference and weight columns in the order of their headings; the search for the
    // reference cell below counts on the weight being last.
    if (!inUse) {
      cells.push_back(m.ref);
      cells.push_back(FixedText(m.weight, 3));
    }
    std::string row = std::string("<tr") + (inUse ? "" : " class=\"excluded\"") +
                      " data-epoch=\"" + EscapeMarkup(m.epochText) + "\">" + Cells(cells);
    if (!inUse) {
      // The reference code is text, aligned as such.
      const std::size_t at = row.rfind("<td>", row.rfind("<td>") - 1);
      // The last bare opening td belongs to the weight, and the search that starts one character
      // before it finds the reference's. Cells has escaped the texts, so a reference code cannot
      // itself pass for a tag. The 4 is the length of the tag replaced.
      row.replace(at, 4, "<td class=\"text\">");
    }
    html.Line(row + "</tr>");
  }
  html.Line("</tbody>");
  html.Line("</table>");
  html.Line("</div>");
}

}  // namespace

// Needs a page as ReadPairPage fills it: the run's report is dereferenced at once, and without
// errors the reason is read from errorsProblem. The functions above close the elements they open,
// which keeps the nesting valid for an XML parser; a new section has to do the same.
std::string PairPageHtml(const PairPage& page) {
  const Report& report = *page.run.report;
  Html html;
  html.Line("<!DOCTYPE html>");
  html.Line("<html lang=\"en\">");
  html.Line("<head>");
  html.Line("<meta charset=\"utf-8\"/>");
  html.Line("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>");
  // Nothing may be fetched: a browser blocks and reports any attempt.
  html.Line("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
            "style-src 'unsafe-inline'\"/>");
  html.Element("title", "", page.title + ": orbit");
  // The policy's default-src 'none' alone would block this sheet too; its 'unsafe-inline' for
  // styles lets it apply. The sheet goes in unescaped, so a less-than sign or an ampersand in it
  // would stop an XML parser.
  html.Raw("<style>");
  html.Raw(kPairPageStyle);
  html.Line("</style>");
  html.Line("</head>");
  html.Line("<body>");
  html.Line("<div class=\"page\">");

  html.Line("<header>");
  html.Element("h1", "", page.title);
  const std::string facts = FactsLine(page.info, page.title);
  if (!facts.empty()) html.Element("p", "class=\"facts\"", facts);
  const std::size_t measures = report.inUse.size() + report.excluded.size();
  html.Element("p", "class=\"facts\"",
               "Run of " + UtcText(page.reportTime) + " (the time of output.txt)" + kMiddleDot +
                   std::to_string(measures) + " measures: " + std::to_string(report.inUse.size()) +
                   " in use, " + std::to_string(report.excluded.size()) + " excluded");
  html.Line("</header>");

  html.Line("<main>");
  html.Line("<section id=\"orbit\">");
  html.Element("h2", "", "Orbit");
  // Three blocks that wrap onto new lines when the width runs short: the elements, the fit with
  // the grade, and the motion. The style sheet lets each scroll sideways by itself, so a wide
  // table does not widen the page.
  html.Line("<div class=\"summary\">");
  html.Line("<div>");
  ElementsTable(html, page);
  html.Line("</div>");
  html.Line("<div>");
  FitTable(html, page);
  if (page.errors) GradeTable(html, *page.errors);
  html.Line("</div>");
  html.Line("<div>");
  MotionTable(html, report.motion);
  html.Line("</div>");
  html.Line("</div>");
  html.Line("</section>");

  Figures(html, page);
  if (page.combined) html.Raw(CombinedSectionHtml(*page.combined, page.title));
  EphemerisSection(html, page);
  // Called with or without a posterior; it gets the whole page and so can read posteriorProblem as
  // well.
  html.Raw(PosteriorSectionHtml(page));

  html.Line("<section id=\"measures\">");
  html.Element("h2", "", "Measures");
  html.Element("h3", "", "In use (" + std::to_string(report.inUse.size()) + ")");
  MeasuresTable(html, report.inUse, true);
  html.Element("h3", "", "Excluded (" + std::to_string(report.excluded.size()) + ")");
  // With nothing excluded, a sentence takes the place of a table that would have headings only.
  if (report.excluded.empty()) {
    html.Element("p", "class=\"note\"", "The run excluded no measure.");
  } else {
    MeasuresTable(html, report.excluded, false);
  }
  html.Line("</section>");
  html.Line("</main>");

  html.Element("footer", "",
               "Made by orbit-tools page from input.txt and output.txt of the pair's folder" +
                   std::string(page.info.present ? " and its pair.txt" : "") +
                   ". O\xE2\x88\x92" "C: observed minus computed.");
  html.Line("</div>");
  html.Line("</body>");
  html.Line("</html>");
  return html.Take();
}
