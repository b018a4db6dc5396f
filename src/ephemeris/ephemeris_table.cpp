/*
 * Turns a list of epochs into rows of predicted theta and rho, with standard errors where the
 * orbit has a covariance. The two epoch functions check the user's epochs and stop the run on a
 * bad one; ComputeEphemeris takes its list as given. It settles the equinox reference once, before
 * the loop, so that all rows share it, and EquinoxOfRow later turns that reference into a year for
 * a row.
 */
#include "ephemeris/ephemeris_table.hpp"

#include <cmath>

#include "ephemeris/position_angle_precession.hpp"
#include "ephemeris/position_errors.hpp"
#include "numeric/angle_reduction.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"

namespace {

[[noreturn]] void StopOnEpochs(const std::string& problem) {
  StopRun(RunErrorCode::kUsageError, problem);
}

// A year as the user wrote it, more or less: up to 4 decimals, no zeros
// at the end.
std::string YearText(Extended year) { return FormatTrimmedFixed(year, 4); }

[[noreturn]] void StopOnTooManyEpochs() {
  StopOnEpochs("more than " + std::to_string(kLargestEpochCount) +
               " epochs; an ephemeris computes at most that many");
}

}  // namespace

std::vector<Extended> EpochGrid(Extended from, Extended to, Extended step) {
  // Must come first: a NaN makes the comparison to < from false and would slip past it.
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step))
    StopOnEpochs("--from, --to and --step must be finite numbers");
  if (to < from) StopOnEpochs("--to " + YearText(to) + " lies before --from " + YearText(from));
  if (!(step > 0)) StopOnEpochs("--step must be above 0 years");
  // The grid's last index, a millionth of a step of slack so that a `to`
  // on the grid is reached whatever the rounding of (to - from) / step.
  const Extended last = std::floor((to - from) / step + 1e-6L);
  // Compared before the cast to long, since a tiny step can make the quotient too large for a
  // long. The index starts at 0, so 2020 to 2021 by 0.25 gives last = 4 and five epochs.
  if (last >= kLargestEpochCount) StopOnTooManyEpochs();
  std::vector<Extended> epochs;
  for (long k = 0; k <= static_cast<long>(last); ++k) epochs.push_back(from + k * step);
  return epochs;
}

void CheckEpochList(const std::vector<Extended>& epochs) {
  if (epochs.size() > static_cast<std::size_t>(kLargestEpochCount)) StopOnTooManyEpochs();
  for (Extended t : epochs)
    if (!std::isfinite(t)) StopOnEpochs("--epochs must be finite numbers");
}

Ephemeris ComputeEphemeris(const EphemerisOrbit& orbit, const std::vector<Extended>& epochs,
                           const EquinoxChoice& choice) {
  Ephemeris ephemeris;
  ephemeris.orbitEquinox = orbit.equinox;
  ephemeris.withErrors = orbit.covariance.has_value();
  // Without both coordinates, or at a pole, the equinox stays at its default kOfOrbit and each row
  // keeps a precession of 0.
  const bool precessed = orbit.raDegrees && orbit.decDegrees && std::fabs(*orbit.decDegrees) < 90;
  if (precessed) {
    ephemeris.equinox = choice.fixedYear ? EquinoxReference::kFixed : EquinoxReference::kOfDate;
    // The 0 is only a filler under kOfDate; EquinoxOfRow reads this field under kFixed alone.
    ephemeris.fixedEquinox = choice.fixedYear.value_or(0);
  }
  for (Extended t : epochs) {
    // The model and the derivatives take the time in the scale of T, while the row and the
    // precession keep t in years.
    const Extended elementEpoch = ElementEpoch(orbit.scale, t);
    const SkyPosition p = PositionAtEpoch(orbit.model, elementEpoch);
    EphemerisRow row;
    row.epoch = t;
    row.rho = p.rho;
    if (precessed) {
      row.precession = PositionAnglePrecession(*orbit.raDegrees, *orbit.decDegrees, orbit.equinox,
                                               choice.fixedYear.value_or(t));
    }
    // The sum can leave the circle: 359.95 + 0.10 degrees comes back as 0.05.
    row.theta = ReduceToFullTurn(p.theta + row.precession);
    if (orbit.covariance) {
      // Without derivatives the row's sigmas stay empty although withErrors is true, so readers
      // must test each row.
      if (const auto d = DerivativesAtEpoch(orbit.elements, elementEpoch)) {
        const PositionErrors errors = PropagateToPosition(*d, *orbit.covariance);
        row.sigmaTheta = errors.sigmaTheta;
        row.sigmaRho = errors.sigmaRho;
      }
    }
    ephemeris.rows.push_back(row);
  }
  return ephemeris;
}

Extended EquinoxOfRow(const Ephemeris& ephemeris, const EphemerisRow& row) {
  switch (ephemeris.equinox) {
    case EquinoxReference::kOfDate: return row.epoch;
    case EquinoxReference::kFixed: return ephemeris.fixedEquinox;
    case EquinoxReference::kOfOrbit: break;
  }
  return ephemeris.orbitEquinox;
}

OrbitEphemeris EphemerisOfRun(const PairRun& run, const PairInfo& pair,
                              const std::optional<ElementErrors>& errors,
                              const std::vector<Extended>& epochs, const EquinoxChoice& choice) {
  OrbitEphemeris result{EphemerisOrbitOfRun(run, pair, errors), {}};
  result.ephemeris = ComputeEphemeris(result.orbit, epochs, choice);
  return result;
}
