/*
 * Builds the HTML page of a pair as one string: its facts, the elements, the fit, the apparent
 * motion, two inline figures and the tables of measures. PairPageHtml creates one Html object and
 * hands it to the section writers, which append to it, so the order of calls is the order of the
 * page and a tag opened in one call may be closed several calls later. Raw and Line write their
 * text as it stands; escaping is done by Element, Cells and RowOf or at the call. The page must
 * come from a run that has a report with an RMS of the measures in use, since both are
 * dereferenced directly.
 */
#include "formats/html_page.hpp"

#include <cmath>
#include <string_view>
#include <vector>

#include "formats/html_page_style.hpp"
#include "formats/markup_text.hpp"
#include "formats/shown_numbers.hpp"
#include "formats/svg_orbit_figure.hpp"
#include "formats/svg_residual_figure.hpp"
#include "platform/file_facts.hpp"

namespace {

// The signs here and in the labels below are UTF-8 bytes and rely on the charset the page declares
// in its head.
constexpr const char* kArcsec = "\xE2\x80\xB3";
constexpr const char* kDegree = "\xC2\xB0";
constexpr const char* kMinus = "\xE2\x88\x92";
constexpr const char* kPlusMinus = "\xC2\xB1";
// Carries its own blanks on both sides, so that parts can be joined without adding more.
constexpr const char* kMiddleDot = " \xC2\xB7 ";

// A number for a table cell, with a minus sign.
std::string Number(Extended value, int decimals) {
  // Rounds first and then treats the sign in the finished text, so the digits are those of
  // FixedText.
  return WithMinusSign(FixedText(value, decimals));
}

// Needs n of 0 or more, as a negative number would get its zero before the sign. From 100 up the
// digits stay as they are.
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
  // 15 degrees make an hour, and the angle becomes a whole number of hundredths of a second before
  // it is split. 10.6847083 degrees gives 256433, thus 2564 s and 33 hundredths, shown as 00h 42m
  // 44.33s.
  long long hundredths = std::llround(degrees / 15 * 3600 * 100);
  // An angle just below 360 degrees can round up to a full 24 hours; the remainder turns that into
  // 00h 00m 00.00s.
  hundredths %= 24LL * 3600 * 100;
  const long long seconds = hundredths / 100;
  // The fields are joined by no-break spaces, so a browser does not wrap inside the coordinate.
  return TwoDigits(static_cast<int>(seconds / 3600)) + "h\xC2\xA0" +
         TwoDigits(static_cast<int>(seconds / 60 % 60)) + "m\xC2\xA0" +
         TwoDigits(static_cast<int>(seconds % 60)) + "." +
         TwoDigits(static_cast<int>(hundredths % 100)) + "s";
}

std::string DeclinationText(Extended degrees) {
  // Works on the magnitude in tenths of an arcsecond and leaves the sign apart, so division and
  // remainder act on a number that is not negative.
  const long long tenths = std::llround(std::fabs(degrees) * 3600 * 10);
  const long long seconds = tenths / 10;
  // The sign cannot come from the degrees field, which is 00 for -0.5 degrees, shown as minus 00
  // 30 00.0. An angle that rounds to zero tenths, such as -0.00001 degrees, gets a plus.
  return std::string(degrees < 0 && tenths > 0 ? kMinus : "+") +
         TwoDigits(static_cast<int>(seconds / 3600)) + kDegree + "\xC2\xA0" +
         TwoDigits(static_cast<int>(seconds / 60 % 60)) + "\xE2\x80\xB2\xC2\xA0" +
         TwoDigits(static_cast<int>(seconds % 60)) + "." + std::to_string(tenths % 10) + kArcsec;
}

// The line of designations, position and parallax under the name; empty
// without any.
std::string FactsLine(const PairInfo& info, const std::string& title) {
  std::vector<std::string> parts;
  // Left out when it is already the title, which stands directly above this line.
  if (info.discoverer && *info.discoverer != title) parts.push_back(*info.discoverer);
  if (info.wds) parts.push_back("WDS " + *info.wds);
  if (info.ads) parts.push_back("ADS " + std::to_string(*info.ads));
  if (info.hd) parts.push_back("HD " + std::to_string(*info.hd));
  if (info.hip) parts.push_back("HIP " + std::to_string(*info.hip));
  // A position is shown when both coordinates are known; one alone is dropped.
  if (info.raDegrees && info.decDegrees)
    parts.push_back("\xCE\xB1\xC2\xA0" + RightAscensionText(*info.raDegrees) + ", \xCE\xB4\xC2\xA0" +
                    DeclinationText(*info.decDegrees) + " (J2000)");
  if (info.parallax) {
    std::string p = "parallax " + FixedText(info.parallax->value, 2);
    if (info.parallax->error) p += std::string(" ") + kPlusMinus + " " + FixedText(*info.parallax->error, 2);
    parts.push_back(p + " mas");
  }
  std::string line;
  // The separator goes before a part unless the line is still empty, so missing facts leave no
  // stray dots.
  for (const std::string& part : parts) line += (line.empty() ? "" : kMiddleDot) + part;
  return line;
}

// Accumulates the page's text.
class Html {
 public:
  // Adds neither escaping nor a line end; for markup that is already complete.
  void Raw(std::string_view text) { text_ += text; }
  void Line(std::string_view text) {
    text_ += text;
    text_ += '\n';
  }
  // <tag attributes>escaped text</tag>
  void Element(std::string_view tag, std::string_view attributes, std::string_view text) {
    // The tag and the attributes go in unescaped, so they must be ready markup, while the text may
    // hold any characters.
    text_ += '<';
    text_ += tag;
    if (!attributes.empty()) {
      text_ += ' ';
      text_ += attributes;
    }
    text_ += '>' + EscapeMarkup(text) + "</" + std::string(tag) + ">\n";
  }
  // Moves the text out, so this is the last call on the object.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// MeasuresTable searches the row for the literal cell tag written here, so a change to that tag
// must be made in both places.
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

// The key goes into an attribute without escaping and must stay plain; label and unit are escaped
// when written.
struct ElementRow {
  const char* key;    // data-element
  const char* label;  // as shown
  Extended value;
  int decimals;
  const char* unit;
};

void ElementsTable(Html& html, const ReportElements& el) {
  // P and a get decimals by significant digits, since their size differs widely from pair to pair.
  // The others have fixed places: four decimals of a year in T resolve about 53 minutes.
  const ElementRow rows[] = {
      {"P", "period P", el.P, DecimalsForDigits(el.P, 6), "yr"},
      {"T", "periastron T", el.T, 4, "yr"},
      {"e", "eccentricity e", el.e, 4, ""},
      {"a", "semi-major axis a", el.a, DecimalsForDigits(el.a, 5), kArcsec},
      {"i", "inclination i", el.i, 2, kDegree},
      {"Node", "node \xCE\xA9", el.node, 2, kDegree},
      {"omega", "periastron argument \xCF\x89", el.omega, 2, kDegree},
  };
  html.Line("<table class=\"elements\">");
  html.Line("<caption>Elements</caption>");
  html.Line("<thead><tr><th scope=\"col\">element</th><th scope=\"col\">value</th>"
            "<th scope=\"col\"></th></tr></thead>");
  html.Line("<tbody>");
  for (const ElementRow& r : rows)
    html.Line(std::string("<tr data-element=\"") + r.key + "\"><th scope=\"row\">" +
              EscapeMarkup(r.label) + "</th><td class=\"value\">" +
              EscapeMarkup(Number(r.value, r.decimals)) + "</td><td class=\"unit\">" +
              EscapeMarkup(r.unit) + "</td></tr>");
  html.Line("</tbody>");
  html.Line("</table>");
}

// Value and unit arrive as finished text and are escaped here, so callers must not escape them
// first.
void RowOf(Html& html, std::string_view label, const std::string& value, std::string_view unit) {
  html.Line("<tr><th scope=\"row\">" + EscapeMarkup(label) + "</th><td class=\"value\">" +
            EscapeMarkup(value) + "</td><td class=\"unit\">" + EscapeMarkup(unit) + "</td></tr>");
}

void FitTable(Html& html, const PairPage& page) {
  const Report& report = *page.run.report;
  html.Line("<table class=\"fit\">");
  html.Line("<caption>Fit of the measures</caption>");
  html.Line("<tbody>");
  RowOf(html, "measures in use n", std::to_string(report.inUse.size()), "");
  RowOf(html, "measures excluded", std::to_string(report.excluded.size()), "");
  // The RMS of the measures in use is dereferenced without a test, unlike that of all measures,
  // which is a plain value.
  RowOf(html, "RMS of the measures in use", FixedText(*report.rms, 5), kArcsec);
  RowOf(html, "RMS of all measures", FixedText(report.rmsAll, 5), kArcsec);
  html.Line("</tbody>");
  html.Line("</table>");
}

// The two rates are given one decimal more than the quantities they belong to: five against four
// for the separation, three against two for the angle.
void MotionTable(Html& html, const ReportMotion& m) {
  html.Line("<table class=\"motion\">");
  html.Line("<caption>Apparent motion at t0 = " + EscapeMarkup(FixedText(m.t0, 4)) + "</caption>");
  html.Line("<tbody>");
  RowOf(html, "separation \xCF\x81", Number(m.rho0, 4), kArcsec);
  RowOf(html, "position angle \xCE\xB8", Number(m.theta0, 2), kDegree);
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
  html.Line("<figure class=\"orbit-figure\">");
  // The figure is markup and must go in raw; escaped, it would show as text.
  html.Raw(OrbitFigureSvg(page.orbit, page.title));
  // The caption's literal is split before the C because C is a hex digit and would be read as part
  // of the escape in front of it. The column heads of the measures are split for the same reason.
  html.Element("figcaption", "",
               "The apparent orbit, north up and east to the left, with the measures and their "
               "O\xE2\x88\x92" "C segments to the computed positions.");
  html.Line("</figure>");
  html.Line("<figure class=\"residual-figure\">");
  html.Raw(ResidualFigureSvg(page.residuals, page.title));
  html.Element("figcaption", "",
               "Residuals in separation and, along the observed separation, in position angle.");
  html.Line("</figure>");
  html.Line("</div>");
  html.Line("</section>");
}

// Writes both tables of measures. The flag decides the class names and whether the reference and
// weight columns are there; heads and cells are built apart, so a new column must be added to both
// at the same place.
void MeasuresTable(Html& html, const std::vector<ReportedMeasure>& measures, bool inUse) {
  html.Line("<div class=\"scroll\">");
  html.Line(std::string("<table class=\"measures ") + (inUse ? "in-use" : "excluded") + "\">");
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
    if (!inUse) {
      cells.push_back(m.ref);
      cells.push_back(FixedText(m.weight, 3));
    }
    // The attribute holds the epoch's own text, while the cell shows the epoch rounded to four
    // decimals.
    std::string row = std::string("<tr") + (inUse ? "" : " class=\"excluded\"") +
                      " data-epoch=\"" + EscapeMarkup(m.epochText) + "\">" + Cells(cells);
    if (!inUse) {
      // The reference code is text, aligned as such.
      const std::size_t at = row.rfind("<td>", row.rfind("<td>") - 1);
      // The inner search finds the last cell, the weight; the outer one starts a character before
      // it and finds the reference. Cell text is escaped and cannot match. The 4 is the length of
      // the plain cell tag. A column added after the weight would move the class to the wrong
      // cell.
      row.replace(at, 4, "<td class=\"text\">");
    }
    html.Line(row + "</tr>");
  }
  html.Line("</tbody>");
  html.Line("</table>");
  html.Line("</div>");
}

}  // namespace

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
  // The style has to be inline: the policy above admits inline styles, and a linked sheet would be
  // blocked.
  html.Raw("<style>");
  html.Raw(kPairPageStyle);
  html.Line("</style>");
  html.Line("</head>");
  html.Line("<body>");
  html.Line("<div class=\"page\">");

  html.Line("<header>");
  html.Element("h1", "", page.title);
  const std::string facts = FactsLine(page.info, page.title);
  // An empty facts line writes no paragraph.
  if (!facts.empty()) html.Element("p", "class=\"facts\"", facts);
  // The total is the sum of the two lists, so it agrees with the counts beside it and in the
  // headings below.
  const std::size_t measures = report.inUse.size() + report.excluded.size();
  html.Element("p", "class=\"facts\"",
               "Run of " + UtcText(page.reportTime) + " (the time of output.txt)" + kMiddleDot +
                   std::to_string(measures) + " measures: " + std::to_string(report.inUse.size()) +
                   " in use, " + std::to_string(report.excluded.size()) + " excluded");
  html.Line("</header>");

  html.Line("<main>");
  html.Line("<section id=\"orbit\">");
  html.Element("h2", "", "Orbit");
  html.Line("<div class=\"summary\">");
  html.Line("<div>");
  ElementsTable(html, report.elements);
  html.Line("</div>");
  html.Line("<div>");
  FitTable(html, page);
  MotionTable(html, report.motion);
  html.Line("</div>");
  html.Line("</div>");
  html.Line("</section>");

  // Comes after the orbit section is closed, since Figures opens and closes a section of its own.
  Figures(html, page);

  html.Line("<section id=\"measures\">");
  html.Element("h2", "", "Measures");
  html.Element("h3", "", "In use (" + std::to_string(report.inUse.size()) + ")");
  MeasuresTable(html, report.inUse, true);
  html.Element("h3", "", "Excluded (" + std::to_string(report.excluded.size()) + ")");
  // An empty list gets a sentence instead of a table with nothing but heads; the table of measures
  // in use has no such case.
  if (report.excluded.empty()) {
    html.Element("p", "class=\"note\"", "The run excluded no measure.");
  } else {
    MeasuresTable(html, report.excluded, false);
  }
  html.Line("</section>");
  html.Line("</main>");

  // Names pair.txt as a source when the page's info was present.
  html.Element("footer", "",
               "Made by orbit-tools page from input.txt and output.txt of the pair's folder" +
                   std::string(page.info.present ? " and its pair.txt" : "") +
                   ". O\xE2\x88\x92" "C: observed minus computed.");
  html.Line("</div>");
  html.Line("</body>");
  html.Line("</html>");
  return html.Take();
}
