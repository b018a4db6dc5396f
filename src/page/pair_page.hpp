#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combined/combined_solution.hpp"
#include "errors/element_errors.hpp"
#include "ephemeris/ephemeris_table.hpp"
#include "pair/finished_run.hpp"
#include "figures/orbit_figure.hpp"
#include "pair/pair_folder.hpp"
#include "pair/pair_info.hpp"
#include "figures/residual_figure.hpp"
#include "posterior/posterior_ephemeris.hpp"
#include "posterior/posterior_result.hpp"

// Everything the report page of a pair shows: what pair.txt says, the
// finished run with its figures, the errors of its elements, the ephemeris
// of the years after it, and when the run was made.
struct PairPage {
  std::string title;  // PairTitle: the name, the designations or the folder's name
  PairInfo info;      // present = false without pair.txt
  PairRun run;        // complete (ReadFinishedRun)
  // The run's date: output.txt's modification time, seconds since
  // 1970-01-01 00:00:00 UTC (the page shows nothing taken from the clock,
  // so that the same folder gives the same page).
  std::int64_t reportTime = 0;
  OrbitFigure orbit;
  ResidualFigure residuals;
  // The errors of the elements, as orbit-tools errors computes them (with
  // the mass sum when pair.txt gives a parallax; no Monte Carlo); nothing
  // when they cannot be computed, and then errorsProblem says why
  // (ElementErrorsProblem: 3 measures in use or fewer).
  std::optional<ElementErrors> errors;
  std::string errorsProblem;
  // At the epochs of PageEphemerisEpochs, with sigma-theta and sigma-rho
  // when the errors are known; theta at the equinox of date when pair.txt
  // gives the position, else at the orbit's equinox.
  OrbitEphemeris ephemeris;
  // With rv.txt in the folder: the combined orbit of the positions and
  // velocities (orbit-tools combine), from the run's orbit.
  std::optional<CombinedSolution> combined;
  // The posterior saved in the folder by orbit-tools posterior
  // (posterior.json) when it belongs to this run: the orbit figure then
  // draws 100 of its orbits faintly, and the page shows its intervals, its
  // corner plot and the ephemeris's intervals at the same epochs. A
  // posterior.json of an earlier run or one that cannot be read is left
  // out, and posteriorProblem says why; both empty without the file.
  std::optional<PosteriorResult> posterior;
  std::vector<PosteriorEphemerisRow> posteriorEphemeris;
  std::string posteriorProblem;
};

// The epochs of the page's ephemeris: the beginnings of the ten years
// after the year of the run, taken from the report's time (UTC), never from
// the clock.
//   reportTime  seconds since 1970-01-01 00:00:00 UTC
// Returns Y + 1, Y + 2, ..., Y + 10 for a run in the year Y (a run of
// 2025-12-22 gives 2026.0 ... 2035.0).
std::vector<Extended> PageEphemerisEpochs(std::int64_t reportTime);

// The number of years of the page's ephemeris.
inline constexpr int kPageEphemerisYears = 10;

// The page of a pair's folder.
//   folder  with input.txt and the output.txt of a run; pair.txt optional
// Returns the page's contents. Stops as ReadFinishedRun and ReadPairInfo
// stop (a missing report with status 2, a report of other measures or a
// malformed file with the data error), and with the data error when the
// orbit cannot be drawn (MakeOrbitFigure). Errors that cannot be computed
// do not stop it (see PairPage::errorsProblem).
PairPage ReadPairPage(const PairFolder& folder);
