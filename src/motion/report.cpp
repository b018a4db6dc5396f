/*
 * Writes the closing report of a run as lines of fixed-width text. The orbit is first brought to
 * its reported form in the caller's own record, then copied into an element record from which the
 * fit measures and both residual tables are computed, so they describe the same orbit as the
 * printed elements. Numbers go through one checked append that is given the name of each value,
 * which lets a failure say what went wrong and, in the tables, at which observation.
 */
#include "motion/report.hpp"

#include <cmath>
#include <string>

#include "geometry/ephemeris.hpp"
#include "geometry/thiele_innes.hpp"
#include "motion/report_residuals.hpp"
#include "numeric/constants.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"

namespace {

constexpr Extended kLargestReportedEccentricity = 10;
// A fit measure without observations to measure, in its 22-character field.
constexpr const char* kUndefinedField = "             undefined";

// Appends a value of the report. A value that is not finite stops the run
// instead: no NaN or infinity is ever written into a report.
//   what  the value's name for the message
void AppendReportValue(std::string& line, Extended value, int width, int decimals,
                       const std::string& what) {
  // NaN and infinity are tested apart because they end the run with different error codes. Both
  // tests come before the append, so the line never receives such a value.
  if (std::isnan(value)) {
    StopRun(RunErrorCode::kInvalidFloatingPointOperation,
            "the report's value of " + what + " is not a number; no report is written");
  }
  if (std::isinf(value)) {
    StopRun(RunErrorCode::kFloatingPointOverflow,
            "the report's value of " + what + " is infinite; no report is written");
  }
  AppendFixed(line, value, width, decimals);
}

// "rho0          =" names the value rho0.
std::string NameOfLabel(const char* label) {
  // Only the end is stripped: "rho t         =" becomes "rho t", with its inner blank kept.
  std::string name = label;
  while (!name.empty() && (name.back() == '=' || name.back() == ' ')) name.pop_back();
  return name;
}

void WriteValue(ByteWriter& report, const char* label, Extended value) {
  std::string line = label;
  AppendReportValue(line, value, 22, 15, NameOfLabel(label));
  report.WriteLine(line);
}

// The nine fields of a table line.
std::string TableLine(const ObservationSet& set, long i, const ObservationResidual& r) {
  // The order must match the list of values in the loop below, which steps through both together.
  // The epoch is appended separately and has no entry here.
  static const char* const kColumns[] = {"Rho(obs)", "Theta(obs)", "Rho(c)", "Theta(c)",
                                         "dRho",     "dTheta",     "X",      "Y"};
  const std::string ofObservation = " of observation " + std::to_string(i);
  // The stored angle is in degrees. X takes the sine and Y the cosine, so rho = 2 at 90 degrees
  // gives X = 2 and Y = 0.
  const Extended theta = set.obsTheta[i] * kPi / 180;
  std::string line;
  AppendReportValue(line, set.obsEpoch[i] + set.epochOrigin, 10, 5, "Ep" + ofObservation);
  int column = 0;
  for (Extended v : {set.obsRho[i], set.obsTheta[i], r.model.rho, r.model.theta, r.dRho, r.dTheta,
                     set.obsRho[i] * std::sin(theta), set.obsRho[i] * std::cos(theta)}) {
    // The blank keeps neighbouring values apart even when one fills its whole field.
    line += ' ';
    AppendReportValue(line, v, 12, 7, kColumns[column++] + ofObservation);
  }
  return line;
}

}  // namespace

void WriteReport(ByteWriter& report, CampbellElements& finalOrbit, const ApparentMotion& motion,
                 const ObservationSet& set) {
  // A node of 200 degrees with omega 100 becomes 20 with omega 280. Half a turn is taken off once,
  // so a node of up to a full turn is expected. The caller's orbit is changed too.
  if (finalOrbit.node > kPi) {
    finalOrbit.node = finalOrbit.node - kPi;
    finalOrbit.omega = finalOrbit.omega - kPi;
    if (finalOrbit.omega < 0) finalOrbit.omega = finalOrbit.omega + kTwoPi;
  }
  OrbitElements record;
  record.a = finalOrbit.a;
  record.e = finalOrbit.e;
  record.T = finalOrbit.T;
  record.P = finalOrbit.P;
  record.omega = finalOrbit.omega;
  record.node = finalOrbit.node;
  record.incl = finalOrbit.incl;
  // The coefficients are made for a semi-major axis of 1; the real size is carried by record.a
  // alone.
  record.coefficients = ThieleInnesFromCampbell(1, record.omega, record.node, record.incl);

  report.WriteLine(" ");
  WriteValue(report, "t0            =", set.epochOrigin);
  WriteValue(report, "rho0          =", motion.rho0);
  WriteValue(report, "theta0        =", motion.theta0);
  WriteValue(report, "rho t         =", motion.rhoRate);
  WriteValue(report, "theta t       =", motion.thetaRate);
  WriteValue(report, "rad.curvature =", motion.curvatureRadius);
  WriteValue(report, "R V[\"/year]   =", motion.radialVelocity);
  WriteValue(report, "mass(pi=1)    =", motion.mass);
  report.WriteLine();

  WriteValue(report, "a    =", finalOrbit.a);
  WriteValue(report, "e    =", finalOrbit.e);
  // The origin is added for printing only. The record keeps T relative to it, as the observation
  // epochs passed with that record are.
  WriteValue(report, "T    =", finalOrbit.T + set.epochOrigin);
  WriteValue(report, "P    =", finalOrbit.P);
  WriteValue(report, "omega=", finalOrbit.omega * 180 / kPi);
  WriteValue(report, "Node =", finalOrbit.node * 180 / kPi);
  // The usual inclination is the supplement of the system's.
  Extended incl = 180 - finalOrbit.incl * 180 / kPi;
  // A system inclination of 30 degrees prints as 150; only one above 180 degrees would come out
  // negative and need the full turn.
  if (incl < 0) incl = incl + 360;
  WriteValue(report, "i    =", incl);
  report.WriteLine();
  if (finalOrbit.e > kLargestReportedEccentricity) return;

  const ReportFitMeasures fit = ComputeReportFitMeasures(record, set);
  std::string line = "RMS=";
  // A k of 0 marks the measure as undefined. Printing fit.rms in that case would show its
  // untouched initial value as if it were a result.
  if (fit.k > 0) {
    AppendReportValue(line, fit.rms, 22, 15, "RMS");
  } else {
    line += kUndefinedField;
  }
  report.WriteLine(line);
  report.WriteLine();
  report.WriteLine("RMS");
  // The measure of all observations depends on their number alone, so it can be defined while the
  // one above is not.
  if (set.obsCount > 0) {
    WriteValue(report, "all obs.=", fit.rmsAll);
  } else {
    report.WriteLine(std::string("all obs.=") + kUndefinedField);
  }
  report.WriteLine();

  report.WriteLine(kResidualTableHeader);
  for (long i = 1; i <= set.obsCount; ++i)
    if (set.obsExcluded[i] == 0) report.WriteLine(TableLine(set, i, ResidualOf(record, set, i)));
  report.WriteLine();
  report.WriteLine("excluded:");
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] == 0) continue;
    // An excluded observation gets the same fields as one in use; its reference and weight follow
    // them, beyond the columns that the header names.
    std::string excluded = TableLine(set, i, ResidualOf(record, set, i));
    excluded += ' ';
    excluded += set.obsRef[i];
    excluded += ' ';
    AppendReportValue(excluded, set.obsWeight[i], 12, 7, "the weight of observation " +
                                                          std::to_string(i));
    report.WriteLine(excluded);
  }
  report.Flush();
}
