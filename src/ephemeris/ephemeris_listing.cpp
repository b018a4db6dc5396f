/*
 * Sets out each orbit as a block of heading lines followed by a table of its rows. The heading
 * helpers return complete lines with their line feeds, or nothing at all, so a line that does not
 * apply leaves no gap. Whether the ephemeris has errors decides both the table's columns and the
 * cells of each row, and the two must stay in step.
 */
#include "ephemeris/ephemeris_listing.hpp"

#include <algorithm>

#include "text/utf8_text.hpp"
#include "text/number_text.hpp"
#include "text/text_table.hpp"
#include "platform/number_format.hpp"

namespace {

std::string Number(Extended x, int decimals) { return FormatFixed(x, 0, decimals); }

std::string ElementsLine(const EphemerisOrbit& orbit) {
  const ReportElements& el = orbit.elements;
  return "elements: P = " + Number(el.P, 6) + " yr, T = " + Number(el.T, 6) +
         ", e = " + Number(el.e, 6) + ", a = " + Number(el.a, 6) + "″, i = " + Number(el.i, 4) +
         "°, Ω = " + Number(el.node, 4) + "°, ω = " + Number(el.omega, 4) + "°\n";
}

std::string TimeLine(const EphemerisOrbit& orbit) {
  if (orbit.scale == EpochScale::kYears) return {};
  return "time: T is given as a Julian date (shown above in Julian years); an epoch is the "
         "Julian date of the start of its Besselian year\n";
}

// The decimals that show every epoch of the rows as FormatEpoch does (at
// least 1), so that the column's points line up.
int EpochDecimals(const std::vector<EphemerisRow>& rows) {
  std::size_t decimals = 1;
  for (const EphemerisRow& row : rows) {
    const std::string text = FormatEpoch(row.epoch, 1);
    // Counts the characters after the point: 2005.25 has 7 characters with the point at index 4,
    // which gives 2. This relies on the minimum of one decimal passed to FormatEpoch, since the
    // text needs a point to be found.
    decimals = std::max(decimals, text.size() - text.find('.') - 1);
  }
  return static_cast<int>(decimals);
}

}  // namespace

std::string EquinoxSentence(const OrbitEphemeris& o, std::string_view positionFrom) {
  const std::string orbitEquinox = FormatEpoch(o.ephemeris.orbitEquinox, 0);
  switch (o.ephemeris.equinox) {
    case EquinoxReference::kOfDate:
      return "θ referred to the equinox of date (precessed from " + orbitEquinox + ")";
    case EquinoxReference::kFixed:
      return "θ referred to the equinox " + FormatEpoch(o.ephemeris.fixedEquinox, 0) +
             " (precessed from " + orbitEquinox + ")";
    case EquinoxReference::kOfOrbit: break;
  }
  // The coordinates tell the two reasons apart: with both known, the celestial pole is what rules
  // out precession; one missing is enough for the other sentence.
  if (o.orbit.raDegrees && o.orbit.decDegrees)
    return "θ referred to the orbit's equinox (" + orbitEquinox +
           "): at a celestial pole a position angle has no precession";
  return "θ referred to the orbit's equinox (" + orbitEquinox +
         "): the pair's position is not known (" + std::string(positionFrom) + ")";
}

std::string EphemerisListing(const std::vector<OrbitEphemeris>& orbits) {
  std::string text;
  for (const OrbitEphemeris& o : orbits) {
    // The empty line goes before each orbit but the first, so none trails at the end.
    if (!text.empty()) text += '\n';
    text += AsUtf8(o.orbit.name) + " (" + AsUtf8(o.orbit.source) + ")\n";
    text += ElementsLine(o.orbit);
    text += TimeLine(o.orbit);
    text += EquinoxSentence(o) + "\n";
    if (!o.ephemeris.withErrors && !o.orbit.withoutErrors.empty())
      text += "no σθ, σρ: " + o.orbit.withoutErrors + "\n";
    std::vector<TextColumn> columns = {{"epoch"}, {"θ (°)"}, {"ρ (″)"}};
    if (o.ephemeris.withErrors) {
      columns.push_back({"σθ (°)"});
      columns.push_back({"σρ (″)"});
    }
    TextTable table(columns);
    // Found from all rows before the first is formatted: with epochs 2005 and 2005.25 both are
    // shown to two decimals.
    const int epochDecimals = EpochDecimals(o.ephemeris.rows);
    for (const EphemerisRow& row : o.ephemeris.rows) {
      std::vector<std::string> cells = {Number(row.epoch, epochDecimals),
                                        FormatPositionAngle(row.theta, 0, 2), Number(row.rho, 4)};
      if (o.ephemeris.withErrors) {
        // A row without this sigma still adds an empty cell, so that the σρ after it stays in its
        // own column.
        cells.push_back(row.sigmaTheta ? Number(*row.sigmaTheta, 2) : "");
        cells.push_back(row.sigmaRho ? Number(*row.sigmaRho, 4) : "");
      }
      table.AddRow(cells);
    }
    text += table.Render();
  }
  return text;
}
