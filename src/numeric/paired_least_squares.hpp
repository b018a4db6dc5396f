#pragma once

#include "platform/extended.hpp"

// Two least-squares systems of two unknowns that share their design columns:
//   a_k x1 + b_k x2 = r_k   (the first system)
//   a_k y1 + b_k y2 = s_k   (the second system),   k = 1 ... m,
// as the Thiele-Innes fit makes them (a, b the orbit-plane coordinates, r and
// s the two rectangular coordinates of the observations). One row holds the
// four values in single precision.
// (No default values: a fit keeps up to 499 of them on its stack, uncleared.)
struct SharedColumnsRow {
  float a;
  float b;
  float r;  // right-hand side of the first system
  float s;  // right-hand side of the second system
};

// One system's solution and unit-weight error.
struct TwoUnknownFit {
  Extended x1 = 0;
  Extended x2 = 0;
  bool solved = false;     // SolveNormalSingle succeeded (x1, x2 are 0 otherwise)
  bool errorsValid = false;  // ... and FitErrorsSingle too
  Extended unitError = 0;  // sqrt(S / (m - 2)) when errorsValid
};

struct TwoUnknownFitPair {
  TwoUnknownFit first;
  TwoUnknownFit second;
};

// Solves both systems, with their errors, as SolveNormalSingle followed (when
// it succeeds) by FitErrorsSingle, each with n = 2, would solve each system
// on its own: the same results to the bit, the same rejections.
//   rows  rows 0 ... m - 1 (each value widened to extended)
//   m     number of rows, >= 0
// Notes:
//  1. The shared normal matrix N11 = sum a^2, N12 = N21 = sum a b,
//     N22 = sum b^2 and the four right-hand sums are accumulated in one pass
//     in the order k = 1 ... m, each from 0 as the general routine forms it;
//     the elimination for n = 2 and its tests are written out in the general
//     routine's order of operations, and the shared reduced pivot
//     N22 - N21 N12 / N11 is formed once.
//  2. solved is false for m < 2, for a pivot that is 0, NaN or infinite, and
//     for a solution or reduced matrix that is not finite; errorsValid is
//     false when solved is, for m <= 2, for a zero reduced diagonal element
//     and for an error that is not finite. The error of each unknown is
//     tested as the general routine tests it, though only the unit-weight
//     error is returned.
TwoUnknownFitPair SolveSharedColumnsPair(const SharedColumnsRow* rows, long m);
