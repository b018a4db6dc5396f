#pragma once

#include <cstdint>
#include <string>

#include "analysis/finished_run.hpp"
#include "analysis/orbit_figure.hpp"
#include "analysis/pair_folder.hpp"
#include "analysis/pair_info.hpp"
#include "analysis/residual_figure.hpp"

// Everything the report page of a pair shows: what pair.txt says, the
// finished run with its figures, and when the run was made.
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
};

// The page of a pair's folder.
//   folder  with input.txt and the output.txt of a run; pair.txt optional
// Returns the page's contents. Stops as ReadFinishedRun and ReadPairInfo
// stop (a missing report with status 2, a report of other measures or a
// malformed file with the data error), and with the data error when the
// orbit cannot be drawn (MakeOrbitFigure).
PairPage ReadPairPage(const PairFolder& folder);
