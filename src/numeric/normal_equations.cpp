#include "numeric/normal_equations.hpp"

#include <cmath>

#include "numeric/constants.hpp"
#include "numeric/real48.hpp"

namespace {

inline constexpr long kMaxUnknowns = kDesignColumns - 1;

// Working copies live on the stack, indexed from 0.
using Square = Extended[kMaxUnknowns][kDesignColumns];

// An n that leaves no room for the right-hand side column fails the range
// check the column index would fail.
void CheckUnknowns(long n) {
  if (n + 1 > kDesignColumns) StopOnIndexOutOfRange(n + 1, 1, kDesignColumns);
}

inline bool UsablePivot(Extended p) { return p != 0 && std::isfinite(p); }

// Sums of products in extended precision; each entry is accumulated from 0
// in the order k = 1 ... m. All entries are accumulated in one pass over the
// rows (each still in its own order), so that the sums of different entries
// overlap instead of waiting for one another; an entry below the diagonal is
// the one above it (the same products, b a = a b, in the same order).
template <class Rows>
void FormNormalMatrix(const Rows& rows, long m, long n, Square& sum) {
  CheckUnknowns(n);
  for (long i = 0; i < n; ++i)
    for (long j = i; j <= n; ++j) sum[i][j] = 0;
  for (long k = 1; k <= m; ++k) {
    const auto& row = rows[k];
    Extended values[kDesignColumns];
    for (long c = 0; c <= n; ++c) values[c] = static_cast<Extended>(row[c + 1]);
    for (long i = 0; i < n; ++i)
      for (long j = i; j <= n; ++j) sum[i][j] += values[i] * values[j];
  }
  for (long i = 1; i < n; ++i)
    for (long j = 0; j < i; ++j) sum[i][j] = sum[j][i];
}

void CopyOut(const Square& a, long n, NormalMatrix& normal) {
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= n; ++j) normal[i + 1][j + 1] = a[i][j];
}

bool Reject(SolutionVector& x, long n) {
  for (long i = 1; i <= n; ++i) x[i] = 0;
  return false;
}

bool SetSolution(const Extended* solution, long n, SolutionVector& x) {
  for (long i = 0; i < n; ++i)
    if (!std::isfinite(solution[i])) return Reject(x, n);
  for (long i = 0; i < n; ++i) x[i + 1] = solution[i];
  return true;
}

template <class Rows>
Extended ResidualSum(const Rows& rows, const SolutionVector& x, long n, long m) {
  Extended sum = 0;
  for (long k = 1; k <= m; ++k) {
    const auto& row = rows[k];
    Extended model = 0;
    for (long r = 1; r <= n; ++r) model += x[r] * static_cast<Extended>(row[r]);
    const Extended residual = static_cast<Extended>(row[n + 1]) - model;
    sum += residual * residual;
  }
  return sum;
}

bool RejectErrors(ErrorVector& err, long n) {
  for (long r = 1; r <= n + 1; ++r) err[r] = kRejectedFit;
  return false;
}

// The errors of both variants; `absolute` takes |S / ((m - n) N[r][r])|
// under the root, as the reduced diagonal of the unpivoted solver needs.
template <class Rows>
bool FitErrors(const Rows& rows, const NormalMatrix& normal, const SolutionVector& x,
               ErrorVector& err, long n, long m, bool absolute) {
  CheckUnknowns(n);
  if (m <= n) return RejectErrors(err, n);
  const Extended s = ResidualSum(rows, x, n, m);
  const Extended freedom = static_cast<Extended>(m - n);
  for (long r = 1; r <= n; ++r) {
    const Extended denominator = freedom * normal[r][r];
    if (denominator == 0) return RejectErrors(err, n);
    Extended q = s / denominator;
    if (absolute) q = std::fabs(q);
    if (!(q >= 0)) return RejectErrors(err, n);  // negative or NaN: no root
    err[r] = std::sqrt(q);
  }
  err[n + 1] = std::sqrt(s / freedom);
  for (long r = 1; r <= n + 1; ++r)
    if (!std::isfinite(err[r])) return RejectErrors(err, n);
  return true;
}

}  // namespace

bool SolveNormalSingle(const SingleDesignBlock& rows, SolutionVector& x, NormalMatrix& normal,
                       long m, long n) {
  Square a;
  FormNormalMatrix(rows, m, n, a);
  bool usable = m >= n;
  // Row r is final once the steps before it are done, so its pivot is
  // tested just before it is divided by.
  for (long r = 0; usable && r + 1 < n; ++r) {
    if (!UsablePivot(a[r][r])) {
      usable = false;
      break;
    }
    for (long i = r + 1; i < n; ++i)
      for (long s = r + 1; s <= n; ++s) a[i][s] = a[i][s] - (a[i][r] * a[r][s]) / a[r][r];
  }
  if (usable && n > 0 && !UsablePivot(a[n - 1][n - 1])) usable = false;
  Extended solution[kMaxUnknowns];
  if (usable) {
    for (long r = n - 1; r >= 0; --r) {
      solution[r] = a[r][n];
      for (long s = r + 1; s < n; ++s) solution[r] = solution[r] - solution[s] * a[r][s];
      solution[r] = solution[r] / a[r][r];
    }
    for (long i = 0; i < n; ++i)
      for (long j = 0; j <= n; ++j)
        if (!std::isfinite(a[i][j])) usable = false;
  }
  CopyOut(a, n, normal);
  if (!usable) return Reject(x, n);
  return SetSolution(solution, n, x);
}

bool FitErrorsSingle(const SingleDesignBlock& rows, const NormalMatrix& normal,
                     const SolutionVector& x, ErrorVector& err, long n, long m) {
  return FitErrors(rows, normal, x, err, n, m, true);
}

bool SolveNormalExtended(const ExtendedRowList& rows, SolutionVector& x, NormalMatrix& normal,
                         long m, long n) {
  Square a;
  FormNormalMatrix(rows, m, n, a);
  CopyOut(a, n, normal);
  return SolveFormedNormalExtended(normal, x, m, n);
}

Extended NormalMatrixEntry(const ExtendedRowList& rows, long m, long i, long j) {
  CheckUnknowns(i > j ? i : j);
  Extended s = 0;
  for (long k = 1; k <= m; ++k) {
    const ExtendedDesignRow& row = rows[k];
    s += row[i] * row[j];
  }
  return s;
}

bool SolveFormedNormalExtended(const NormalMatrix& normal, SolutionVector& x, long m, long n) {
  CheckUnknowns(n);
  Square a;
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= n; ++j) a[i][j] = normal[i + 1][j + 1];
  if (m < n) return Reject(x, n);
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= n; ++j)
      if (!std::isfinite(a[i][j])) return Reject(x, n);

  for (long d = 0; d < n; ++d) {
    Extended p = RoundToReal48(std::fabs(a[d][d]));
    long q = d;
    for (long e = d + 1; e < n; ++e) {
      if (std::fabs(a[e][d]) > p) {
        q = e;
        p = RoundToReal48(std::fabs(a[e][d]));
      }
    }
    if (q != d) {
      for (long col = 0; col <= n; ++col) {
        const Extended t = RoundToReal48(a[q][col]);
        a[q][col] = a[d][col];
        a[d][col] = t;
      }
    }
    const Extended v = RoundToReal48(a[d][d]);
    if (!UsablePivot(v)) return Reject(x, n);
    for (long col = n; col >= d; --col) a[d][col] = a[d][col] / v;
    for (long e = d + 1; e < n; ++e) {
      const Extended f = RoundToReal48(a[e][d]);
      for (long col = n; col >= d; --col) a[e][col] = a[e][col] - f * a[d][col];
    }
  }

  // Back substitution on the unit upper triangle.
  Extended solution[kMaxUnknowns];
  if (n > 0) solution[n - 1] = a[n - 1][n];
  for (long d = n - 2; d >= 0; --d) {
    solution[d] = a[d][n];
    for (long e = d + 1; e < n; ++e) solution[d] = solution[d] - a[d][e] * solution[e];
  }
  return SetSolution(solution, n, x);
}

bool FitErrorsExtended(const ExtendedRowList& rows, const NormalMatrix& normal,
                       const SolutionVector& x, ErrorVector& err, long n, long m) {
  return FitErrors(rows, normal, x, err, n, m, false);
}
