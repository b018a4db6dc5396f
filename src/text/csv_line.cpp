#include "text/csv_line.hpp"

#include "text/utf8_text.hpp"
#include "text/number_text.hpp"
#include "catalogue/summary_fields.hpp"

namespace {

std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) line += ',';
    line += CsvField(AsUtf8(fields[k]));
  }
  return line + "\n";
}

std::string Value(Extended x) { return ShortestText(AsDouble(x)); }

std::string Value(const std::optional<Extended>& x) { return x ? Value(*x) : std::string(); }

}  // namespace

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string EphemerisCsv(const std::vector<OrbitEphemeris>& orbits) {
  std::string text =
      Line({"name", "wds", "epoch", "theta", "rho", "sigma_theta", "sigma_rho", "equinox"});
  for (const OrbitEphemeris& o : orbits) {
    for (const EphemerisRow& row : o.ephemeris.rows) {
      text +=
          Line({o.orbit.name, o.orbit.wds, Value(row.epoch),
                ShortestText(PositionAngleAsDouble(row.theta)), Value(row.rho),
                Value(row.sigmaTheta), Value(row.sigmaRho), Value(EquinoxOfRow(o.ephemeris, row))});
    }
  }
  return text;
}

std::string SummaryCsvHeader() { return Line(SummaryKeys()); }

std::string SummaryCsvLine(const PairSummary& summary) {
  std::vector<std::string> fields;
  for (const SummaryField& f : SummaryFields(summary)) fields.push_back(SummaryValueText(f.value));
  return Line(fields);
}
