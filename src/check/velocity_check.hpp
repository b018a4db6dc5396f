#pragma once

#include <vector>

#include "check/check_finding.hpp"
#include "pair/velocity_file.hpp"

// The check of rv.txt, the velocities of a combined orbit: the time scale
// each line's time was read in (a scale half a day off shows only as a
// phase residual), lines skipped for their tag, and every velocity whose
// sigma is 0 or missing, which a fit cannot weigh.
//   file  rv.txt as read (ReadVelocityFile)
// Returns warnings of the lines (sigma 0 or missing) in line order, then
// notes: the count of velocities of A and B, the time scales, the skipped
// lines.
std::vector<CheckFinding> CheckVelocities(const VelocityFile& file);
