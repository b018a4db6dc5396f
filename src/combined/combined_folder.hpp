#pragma once

#include <map>
#include <memory>
#include <string>

#include "combined/combined_solution.hpp"
#include "fit/position_sigma.hpp"
#include "pair/velocity_file.hpp"
#include "pair/pair_folder.hpp"
#include "pair/pair_info.hpp"
#include "pair/pair_measures.hpp"

// What a combined orbit of a pair's folder is fitted to: its measures
// (input.txt, with those of sigma >= 1 arcsec left out), their sigmas from
// the weight tables, its velocities (rv.txt) and pair.txt.
struct CombinedFolder {
  PairMeasures measures;
  PositionSigmas sigmas;
  VelocityFile velocities;
  PairInfo pair;
  long leftOut = 0;  // measures of sigma >= kLeftOutPositionSigma
};

// Reads the folder.
// Notes: a folder without rv.txt stops the run with status 2 (file not
// found), naming it; input.txt and the tables stop as a run would.
CombinedFolder ReadCombinedFolder(const PairFolder& folder);

// The inputs of the fit from the folder and a start.
//   elements  the start orbit (ElementIndex order)
//   extra     further start values by name (K1, K2, V0; those missing are
//             taken from the velocities: half their range, their mean)
//   floor     km/s added in quadrature to every velocity sigma
// A file with velocities of B makes the model double-lined.
CombinedInputs CombinedInputsOf(const CombinedFolder& folder, const ElementVector& elements,
                                const std::map<std::string, Extended>& extra, Extended floor);
