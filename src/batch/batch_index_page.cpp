#include "batch/batch_index_page.hpp"

#include <map>

#include "catalogue/pair_summary.hpp"
#include "text/markup_text.hpp"
#include "text/shown_numbers.hpp"
#include "platform/text_reader.hpp"

namespace {

constexpr const char* kStyle = R"(body { font-family: sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; }
.table { overflow-x: auto; }
table { border-collapse: collapse; font-size: 0.9em; }
th, td { padding: 0.25em 0.6em; border-bottom: 1px solid #ccc; text-align: left; }
td.number { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
tr.failed td { color: #a00; }
@media print { body { margin: 0; font-size: 9pt; } a { color: inherit; text-decoration: none; } }
)";

// A folder's name as a relative URL path: every byte but the unreserved
// characters of RFC 3986 as %XX, so that no name can end the path (a "#",
// a "?") or the attribute.
std::string UrlPath(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string path;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      path.push_back(c);
    } else {
      path.push_back('%');
      path.push_back(kHex[u >> 4]);
      path.push_back(kHex[u & 15]);
    }
  }
  return path;
}

// A number of the summary for a cell: rounded, with a minus sign; a text
// that is no number as it stands.
std::string Shown(const std::string& text, int digits, int decimals) {
  Extended value = 0;
  if (text.empty() || !ParseDecimalReal(text, &value)) return text;
  return WithMinusSign(FixedText(value, digits > 0 ? DecimalsForDigits(value, digits) : decimals));
}

std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"number\">" : "<td>") + EscapeMarkup(text) + "</td>";
}

// A pair without the report of a finished run (no report, another input,
// an unreadable file, a failed run).
bool Failed(const BatchIndexEntry& e) {
  for (SummaryState finished : {SummaryState::kComplete, SummaryState::kRmsUndefined,
                                SummaryState::kCutShort, SummaryState::kNoOrbit})
    if (e.state == SummaryStateName(finished)) return false;
  return true;
}

}  // namespace

std::string BatchIndexHtml(const std::vector<BatchIndexEntry>& entries) {
  std::map<std::string, long> states;
  for (const BatchIndexEntry& e : entries) ++states[e.state];
  std::string counts;
  for (const auto& [state, n] : states)
    counts += (counts.empty() ? "" : ", ") + std::to_string(n) + " " + state;
  const std::string title =
      "Orbits of " + std::to_string(entries.size()) + (entries.size() == 1 ? " pair" : " pairs");

  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
      // Nothing may be fetched: a browser blocks and reports any attempt.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'\"/>\n";
  html += "<title>" + EscapeMarkup(title) + "</title>\n<style>\n" + kStyle + "</style>\n";
  html += "</head>\n<body>\n<h1>" + EscapeMarkup(title) + "</h1>\n";
  html += "<p>" + EscapeMarkup(counts.empty() ? "No pairs." : "States: " + counts + ".") +
          " Each name links to the pair's page; summary.csv holds every value in full.</p>\n";
  html +=
      "<div class=\"table\">\n<table class=\"pairs\">\n<thead><tr><th>Pair</th><th>State</th>"
      "<th>P (yr)</th><th>a (\xE2\x80\xB3)</th><th>e</th><th>i (\xC2\xB0)</th><th>n used</th>"
      "<th>RMS (\xE2\x80\xB3)</th><th>Grade</th><th>Run status</th><th>Message</th></tr></thead>\n"
      "<tbody>\n";
  for (const BatchIndexEntry& e : entries) {
    html += "<tr data-state=\"" + EscapeMarkup(e.state) + "\"" +
            (Failed(e) ? " class=\"failed\"" : "") + ">";
    if (e.hasPage) {
      html += "<td><a href=\"" + EscapeMarkup(UrlPath(e.directory)) + "/" + kPairPageFileName +
              "\">" + EscapeMarkup(e.name) + "</a></td>";
    } else {
      html += Cell(e.name);
    }
    html += Cell(e.state) + Cell(Shown(e.P, 4, 0), true) + Cell(Shown(e.a, 4, 0), true) +
            Cell(Shown(e.e, 0, 3), true) + Cell(Shown(e.i, 0, 1), true) + Cell(e.nUsed, true) +
            Cell(Shown(e.rms, 3, 0), true) + Cell(e.grade) + Cell(e.runStatus, true) +
            Cell(e.message) + "</tr>\n";
  }
  html += "</tbody>\n</table>\n</div>\n</body>\n</html>\n";
  return html;
}
