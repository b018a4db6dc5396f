#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ephemeris/ephemeris_orbit.hpp"
#include "platform/extended.hpp"

// The ephemeris of an orbit: the predicted position of the companion at
// given epochs, with its standard errors when the covariance of the
// elements is known, and theta referred to the equinox the observer wants.

// The epochs of --from, --to and --step.
//   from, to  years, from <= to
//   step      years, > 0
// Returns from + k step for k = 0, 1, ... up to to (to itself when it lies
// on the grid within a millionth of a step); each epoch is computed from
// from and k, so no rounding accumulates.
// Notes: to < from, a step that is not above 0, a value that is not finite
// and more than kLargestEpochCount epochs stop the run with the usage
// error, naming the option.
std::vector<Extended> EpochGrid(Extended from, Extended to, Extended step);

// The most epochs an ephemeris computes.
inline constexpr long kLargestEpochCount = 100000;

// The epochs of --epochs: each finite and at most kLargestEpochCount of them;
// otherwise the usage error.
void CheckEpochList(const std::vector<Extended>& epochs);

// What theta is referred to.
enum class EquinoxReference {
  kOfDate,   // the equinox of each epoch (precessed from the orbit's)
  kFixed,    // one equinox for every epoch (precessed from the orbit's)
  kOfOrbit,  // the orbit's own equinox: no precession (no position known,
             // or the pair at a celestial pole)
};

// One line of the ephemeris.
struct EphemerisRow {
  Extended epoch = 0;  // years, as asked
  Extended theta = 0;  // degrees, [0, 360), referred to the equinox below
  Extended rho = 0;    // arcsec
  // With the covariance of the elements: the standard errors (degrees,
  // arcsec); nothing without it, or where theta has no derivative (rho = 0).
  std::optional<Extended> sigmaTheta;
  std::optional<Extended> sigmaRho;
  // theta(equinox of the row) - theta(equinox of the orbit), degrees.
  Extended precession = 0;
};

struct Ephemeris {
  std::vector<EphemerisRow> rows;  // in the order of the epochs asked
  EquinoxReference equinox = EquinoxReference::kOfOrbit;
  Extended fixedEquinox = 0;  // kFixed: the equinox of every row
  Extended orbitEquinox = 0;  // the orbit's
  bool withErrors = false;    // the orbit had a covariance
};

// An orbit with its ephemeris, as the output modules take them.
struct OrbitEphemeris {
  EphemerisOrbit orbit;
  Ephemeris ephemeris;
};

// The equinox an observer asks for: of date, or one year for all epochs.
struct EquinoxChoice {
  std::optional<Extended> fixedYear;  // nothing: of date
};

// The ephemeris.
//   orbit    the elements, the pair's position and the covariance
//   epochs   years, any order
//   choice   the equinox of theta
// Returns one row per epoch. theta is the position angle of the orbit (its
// model, evaluated as the report evaluates it) plus the precession from the
// orbit's equinox to the chosen one, when the pair's position is known and
// it is not at a pole; else referred to the orbit's equinox (kOfOrbit).
// The errors are propagated from the orbit's covariance with the
// derivatives of DerivativesAtEpoch; the precession adds none.
Ephemeris ComputeEphemeris(const EphemerisOrbit& orbit, const std::vector<Extended>& epochs,
                           const EquinoxChoice& choice);

// The ephemeris of a finished run (for a page or a report of the pair):
// EphemerisOrbitOfRun, then ComputeEphemeris.
//   run, pair, errors  as EphemerisOrbitOfRun takes them
//   epochs, choice     as ComputeEphemeris takes them
OrbitEphemeris EphemerisOfRun(const PairRun& run, const PairInfo& pair,
                              const std::optional<ElementErrors>& errors,
                              const std::vector<Extended>& epochs,
                              const EquinoxChoice& choice = {});

// The year the theta of a row is referred to: its epoch (kOfDate), the
// fixed equinox (kFixed) or the orbit's (kOfOrbit).
Extended EquinoxOfRow(const Ephemeris& ephemeris, const EphemerisRow& row);
