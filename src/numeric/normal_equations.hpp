#pragma once

#include "numeric/design_rows.hpp"
#include "platform/extended.hpp"

// Linear least squares through the normal equations. The caller fills m
// design rows: the n coefficients of an equation in columns 1 ... n, its
// right-hand side in column n + 1 (n <= 7). The normal matrix
// N[i][j] = sum over k = 1 ... m of row_k[i] row_k[j] (i = 1 ... n,
// j = 1 ... n + 1, both triangles) is accumulated in extended precision in
// the order k = 1 ... m. None of these routines allocates.
//
// Note the argument order: the solvers take m before n, the error routines
// n before m. An n above 7 or an m above the row capacity stops the run
// with the range check error (201), as any index outside its array does.

// Normal equations of single-precision rows solved by Gaussian elimination
// without pivoting.
//   rows    design rows 1 ... m (each factor widened to extended)
//   x       returned: the solution in 1 ... n
//   normal  returned: the reduced matrix of the elimination; its diagonal
//           holds the pivot each unknown was divided by (for n = 2:
//           N[1][1] and N[2][2] - N[2][1] N[1][2] / N[1][1])
//   m, n    number of rows and of unknowns
// Returns true when every output is finite.
// Notes: false, with x[1 ... n] = 0, for fewer rows than unknowns (m < n,
// singular whatever the rounding leaves), for a pivot that is 0, NaN or
// infinite (normal then holds the elimination as far as it got, the
// unusable pivot on its diagonal), and for a solution or reduced matrix
// that is not finite.
bool SolveNormalSingle(const SingleDesignBlock& rows, SolutionVector& x, NormalMatrix& normal,
                       long m, long n);

// Residual sum and errors of a fit solved by SolveNormalSingle.
//   rows    the design rows given to the solver
//   normal  the reduced matrix it left
//   x       its solution
//   err     returned: err[r] = sqrt|S / ((m - n) N[r][r])| for r = 1 ... n
//           and err[n + 1] = sqrt(S / (m - n)), the unit-weight error, with
//           S the sum of the squared residuals
//   n, m    number of unknowns and of rows
// Returns true when every error is finite.
// Notes: the per-unknown errors take the reduced diagonal, not the inverse
// matrix. false, with err[1 ... n + 1] = kRejectedFit, for m <= n (no
// degrees of freedom), for a zero diagonal element and for any error that
// is not finite.
bool FitErrorsSingle(const SingleDesignBlock& rows, const NormalMatrix& normal,
                     const SolutionVector& x, ErrorVector& err, long n, long m);

// Normal equations of extended rows solved by Gaussian elimination with
// partial pivoting. The pivot candidates' magnitudes, the values carried
// into the pivot row by a swap, each pivot and each elimination factor pass
// through RoundToReal48; everything else is extended.
//   rows    design rows 1 ... m
//   x       returned: the solution in 1 ... n
//   normal  returned: the normal matrix as formed (the elimination works on
//           a copy)
//   m, n    number of rows and of unknowns
// Returns true when every output is finite.
// Notes:
//  1. Among candidate pivots of equal rounded magnitude the upper row wins
//     (strict comparison), so equal magnitudes cause no swap.
//  2. false, with x[1 ... n] = 0, for m < n, for a normal matrix that is not
//     finite, for a pivot that rounds to 0 (a singular matrix, or a pivot
//     below 2.9e-39) or is NaN, and for a solution that is not finite.
//  3. A pivot candidate, swap value or factor whose magnitude rounds above
//     1.7e38 stops the run with the floating-point overflow error (205).
bool SolveNormalExtended(const ExtendedRowList& rows, SolutionVector& x, NormalMatrix& normal,
                         long m, long n);

// One entry of the normal matrix of extended rows, as SolveNormalExtended
// forms it: the sum over k = 1 ... m of row_k[i] row_k[j] from 0 in the
// order of k (i, j from 1, at most 8). So that entries can be formed on
// several threads.
Extended NormalMatrixEntry(const ExtendedRowList& rows, long m, long i, long j);

// The elimination of SolveNormalExtended on a normal matrix formed
// beforehand (rows 1 ... n, columns 1 ... n + 1, as SolveNormalExtended
// forms it): the same solution, the same rejections, to the bit.
bool SolveFormedNormalExtended(const NormalMatrix& normal, SolutionVector& x, long m, long n);

// Residual sum and errors of a fit solved by SolveNormalExtended.
//   as FitErrorsSingle, with normal the matrix as formed, whose diagonal is
//   the sum of row_k[r]^2: err[r] = sqrt(S / ((m - n) N[r][r])), taken
//   without an absolute value.
// Returns true when every error is finite.
// Notes: false, with err[1 ... n + 1] = kRejectedFit, for m <= n, for a zero
// or negative diagonal element and for any error that is not finite.
bool FitErrorsExtended(const ExtendedRowList& rows, const NormalMatrix& normal,
                       const SolutionVector& x, ErrorVector& err, long n, long m);
