/*
 * Writes one CSV line for each row of each orbit, repeating the orbit's name and designation so
 * that a line can be read without its neighbours.
 */
#include "ephemeris/ephemeris_csv.hpp"

#include "text/csv_line.hpp"
#include "text/number_text.hpp"

namespace {

std::string Value(Extended x) { return ShortestText(AsDouble(x)); }
// A missing sigma becomes an empty field, not 0, and the line keeps its eight columns.
std::string Value(const std::optional<Extended>& x) { return x ? Value(*x) : std::string(); }

}  // namespace

std::string EphemerisCsv(const std::vector<OrbitEphemeris>& orbits) {
  std::string text =
      CsvLine({"name", "wds", "epoch", "theta", "rho", "sigma_theta", "sigma_rho", "equinox"});
  for (const OrbitEphemeris& o : orbits) {
    for (const EphemerisRow& row : o.ephemeris.rows) {
      text += CsvLine({SpreadsheetText(o.orbit.name), SpreadsheetText(o.orbit.wds),
                       Value(row.epoch), ShortestText(PositionAngleAsDouble(row.theta)),
                       Value(row.rho), Value(row.sigmaTheta), Value(row.sigmaRho),
                       Value(EquinoxOfRow(o.ephemeris, row))});
    }
  }
  return text;
}
