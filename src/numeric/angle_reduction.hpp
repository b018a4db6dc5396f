#pragma once

#include "platform/extended.hpp"

// Difference of two position angles brought near zero by whole turns.
//   d  degrees
// Returns d + 360 k for the integer k from -10 to 10 that makes |d + 360 k|
// smallest; of two equally near candidates the smaller k wins.
// Notes:
//  1. A difference of exactly half a turn therefore becomes -180: the result
//     lies in [-180, 180) for -3780 <= d < 3780, which covers the difference
//     of any two angles taken from [0, 360).
//  2. Outside that range the result is the nearest k can reach: d + 3600
//     below, d - 3600 from 3780 up (3800 gives 200).
//  3. A NaN, an infinity or a |d| of 1e39 or more is returned unchanged.
//  4. For |d| <= 360 (every difference of two angles from [0, 360)) only
//     k = -1, 0, 1 can win, and two comparisons choose among them; the
//     result is the one of the 21 candidates to the bit (the general loop,
//     ReduceAngleDifferenceByCandidates, serves every other d).
Extended ReduceAngleDifference(Extended d);

// ReduceAngleDifference by trying all 21 candidates k = -10 ... 10 in turn,
// for any d; the reference the shortcut for |d| <= 360 is tested against.
Extended ReduceAngleDifferenceByCandidates(Extended d);

// One correction by a full turn for a difference of two nearby angles.
//   d  degrees
// Returns d + 360 when d < -180, d - 360 when d > 180, else d.
// Notes: each test is made once, so only |d| <= 540 ends in [-180, 180]
// (-600 gives -240); -180 and 180 stay as they are. It serves differences
// of two nearby angles in [0, 360) that straddle the 0/360 seam.
Extended WrapHalfTurn(Extended d);

// An angle brought into one full turn.
//   degrees  any finite angle, degrees
// Returns degrees reduced into [0, 360) by whole turns (std::fmod, then one
// turn up for a negative remainder). A tiny negative angle, whose turn up
// rounds to 360 itself, gives 0.
Extended ReduceToFullTurn(Extended degrees);
