// The reader of output.txt: any bytes, read as a report. An accepted report
// holds only values a run of orbit can write: every value finite, the kind
// of report matching its eccentricity, the tables of 4 to 499 measures,
// RMS defined exactly when a measure is in use, and each value within what
// its formula gives (separations and the semi-major axis not below 0,
// angles within their turns, the measures within the bound a run reads,
// X and Y within the observed separation, weights from 0 to the number of
// measures, reference codes as a run stores them).
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "pair/report_reader.hpp"
#include "fuzz_support.hpp"
#include "observations/observation_reader.hpp"
#include "observations/observation_set.hpp"
#include "platform/text_reader.hpp"

namespace {

// Rounding of two printed values of 7 decimals.
constexpr Extended kTwoRoundings = 1e-7L;

bool Within(Extended x, Extended low, Extended high) { return x >= low && x <= high; }

void CheckText(const std::string& text, Extended value, const char* what) {
  Extended parsed = 0;
  FUZZ_CHECK(ParseDecimalReal(text, &parsed) && parsed == value, what);
}

void CheckMeasure(const ReportedMeasure& m, bool excluded, std::size_t measures) {
  for (Extended v : {m.epoch, m.rhoObserved, m.thetaObserved, m.rhoComputed, m.thetaComputed,
                     m.dRho, m.dTheta, m.x, m.y, m.weight})
    FUZZ_CHECK(std::isfinite(v), "every value of a table is finite");
  FUZZ_CHECK(std::fabs(m.epoch) <= kLargestMeasureValue, "an epoch within the bound of a measure");
  FUZZ_CHECK(std::fabs(m.rhoObserved) <= kLargestMeasureValue, "rho within the bound");
  FUZZ_CHECK(std::fabs(m.thetaObserved) <= kLargestMeasureValue, "theta within the bound");
  FUZZ_CHECK(m.rhoComputed >= 0, "a computed separation is not below 0");
  FUZZ_CHECK(Within(m.thetaComputed, 0, 360), "a computed position angle within a turn");
  FUZZ_CHECK(std::fabs(m.x) <= std::fabs(m.rhoObserved) + kTwoRoundings &&
                 std::fabs(m.y) <= std::fabs(m.rhoObserved) + kTwoRoundings,
             "X and Y within the observed separation");
  CheckText(m.epochText, m.epoch, "the epoch's text is its value");
  CheckText(m.rhoText, m.rhoObserved, "rho's text is its value");
  CheckText(m.thetaText, m.thetaObserved, "theta's text is its value");
  if (!excluded) {
    FUZZ_CHECK(m.ref.empty() && m.weight == 0, "a measure in use has no code or weight");
    return;
  }
  FUZZ_CHECK(!m.ref.empty() && m.ref.size() <= 8, "a code of 1 to 8 characters");
  for (char c : m.ref)
    FUZZ_CHECK(c > ' ' && c < 127 && !(c >= 'a' && c <= 'z'),
               "a code of printable characters, upper case, no blank");
  FUZZ_CHECK(Within(m.weight, 0, static_cast<Extended>(measures) + kTwoRoundings),
             "a weight from 0 to the number of measures (a mean of 1)");
}

void CheckReport(const Report& r) {
  if (r.kind == ReportKind::kNoOrbit) {
    FUZZ_CHECK(!r.rms && r.inUse.empty() && r.excluded.empty(), "no orbit, nothing else");
    return;
  }
  const ReportMotion& m = r.motion;
  const ReportElements& e = r.elements;
  for (Extended v : {m.t0, m.rho0, m.theta0, m.rhoRate, m.thetaRate, m.curvatureRadius,
                     m.radialVelocity, m.mass, e.a, e.e, e.T, e.P, e.omega, e.node, e.i})
    FUZZ_CHECK(std::isfinite(v), "every value of the report is finite");
  FUZZ_CHECK(std::fabs(m.t0) <= kLargestMeasureValue, "t0 is a mean of epochs within the bound");
  CheckText(r.t0Text, m.t0, "t0's text is its value");
  FUZZ_CHECK(m.rho0 >= 0 && Within(m.theta0, 0, 360), "the position at t0 is a position");
  FUZZ_CHECK(m.curvatureRadius >= 0 && m.mass >= 0, "a radius and a mass are not below 0");
  FUZZ_CHECK(e.a >= 0, "a is not below 0");
  FUZZ_CHECK(Within(e.i, 0, 180), "i in the usual form, [0, 180]");
  FUZZ_CHECK(Within(e.node, 0, 180), "the node at most 180");
  FUZZ_CHECK(Within(e.omega, 0, 360), "omega within a turn");
  if (r.kind == ReportKind::kCutShort) {
    FUZZ_CHECK(e.e > 10, "only an e above 10 cuts a report short");
    FUZZ_CHECK(!r.rms && r.inUse.empty() && r.excluded.empty(), "cut short: no fit, no tables");
    return;
  }
  FUZZ_CHECK(e.e <= 10, "a complete report has e up to 10");
  const std::size_t measures = r.inUse.size() + r.excluded.size();
  FUZZ_CHECK(measures >= 4 && measures <= static_cast<std::size_t>(kMaxStored),
             "the tables list 4 to 499 measures");
  FUZZ_CHECK(r.rms.has_value() == !r.inUse.empty(), "RMS is defined when a measure is in use");
  if (r.rms) FUZZ_CHECK(std::isfinite(*r.rms) && *r.rms >= 0, "RMS is not below 0");
  FUZZ_CHECK(std::isfinite(r.rmsAll) && r.rmsAll >= 0, "RMS of all is not below 0");
  for (const ReportedMeasure& x : r.inUse) CheckMeasure(x, false, measures);
  for (const ReportedMeasure& x : r.excluded) CheckMeasure(x, true, measures);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Report report;
  if (StopsTheRun([&] { report = ParseReport("output.txt", bytes); })) return 0;
  CheckReport(report);
  return 0;
}
