#include "motion/report.hpp"

#include <cmath>
#include <string>

#include "geometry/ephemeris.hpp"
#include "geometry/thiele_innes.hpp"
#include "motion/report_residuals.hpp"
#include "numeric/constants.hpp"
#include "platform/number_format.hpp"

namespace {

constexpr Extended kLargestReportedEccentricity = 10;

void WriteValue(ByteWriter& report, const char* label, Extended value) {
  std::string line = label;
  AppendFixed(line, value, 22, 15);
  report.WriteLine(line);
}

// The nine fields of a table line.
std::string TableLine(const ObservationSet& set, long i, const ObservationResidual& r) {
  const Extended theta = set.obsTheta[i] * kPi / 180;
  std::string line;
  AppendFixed(line, set.obsEpoch[i] + set.epochOrigin, 10, 5);
  for (Extended v : {set.obsRho[i], set.obsTheta[i], r.model.rho, r.model.theta, r.dRho, r.dTheta,
                     set.obsRho[i] * std::sin(theta), set.obsRho[i] * std::cos(theta)}) {
    line += ' ';
    AppendFixed(line, v, 12, 7);
  }
  return line;
}

}  // namespace

void WriteReport(ByteWriter& report, CampbellElements& finalOrbit, const ApparentMotion& motion,
                 const ObservationSet& set) {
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
  WriteValue(report, "T    =", finalOrbit.T + set.epochOrigin);
  WriteValue(report, "P    =", finalOrbit.P);
  WriteValue(report, "omega=", finalOrbit.omega * 180 / kPi);
  WriteValue(report, "Node =", finalOrbit.node * 180 / kPi);
  // The usual inclination is the supplement of the system's.
  Extended incl = 180 - finalOrbit.incl * 180 / kPi;
  if (incl < 0) incl = incl + 360;
  WriteValue(report, "i    =", incl);
  report.WriteLine();
  if (finalOrbit.e > kLargestReportedEccentricity) return;

  const ReportFitMeasures fit = ComputeReportFitMeasures(record, set);
  std::string line = "RMS=";
  if (fit.k > 0) {
    AppendFixed(line, fit.rms, 22, 15);
  } else {
    line += "             undefined";
  }
  report.WriteLine(line);
  report.WriteLine();
  report.WriteLine("RMS");
  WriteValue(report, "all obs.=", fit.rmsAll);
  report.WriteLine();

  report.WriteLine(kResidualTableHeader);
  for (long i = 1; i <= set.obsCount; ++i)
    if (set.obsExcluded[i] == 0) report.WriteLine(TableLine(set, i, ResidualOf(record, set, i)));
  report.WriteLine();
  report.WriteLine("excluded:");
  for (long i = 1; i <= set.obsCount; ++i) {
    if (set.obsExcluded[i] == 0) continue;
    std::string excluded = TableLine(set, i, ResidualOf(record, set, i));
    excluded += ' ';
    excluded += set.obsRef[i];
    excluded += ' ';
    AppendFixed(excluded, set.obsWeight[i], 12, 7);
    report.WriteLine(excluded);
  }
  report.Flush();
}
