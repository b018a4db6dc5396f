#include "numeric/paired_least_squares.hpp"

#include <cmath>
#include <initializer_list>

namespace {

inline bool UsablePivot(Extended p) { return p != 0 && std::isfinite(p); }

// The parts of the normal matrix that differ between the two systems.
struct RightHandSums {
  Extended n13 = 0;  // sum a * rhs
  Extended n23 = 0;  // sum b * rhs
};

// The elimination of SolveNormalSingle for n = 2 on [[n11, n12 | n13],
// [n21, n22 | n23]], with the shared reduced pivot already formed as
// n22 - (n21 n12) / n11 by the caller; usable says whether the steps before
// (m >= 2, the first pivot) let the routine reach this point.
TwoUnknownFit Solve(bool usable, Extended n11, Extended n12, Extended n21, Extended reduced22,
                    const RightHandSums& rhs, Extended* reduced23) {
  TwoUnknownFit fit;
  Extended a23 = rhs.n23;
  if (usable) a23 = rhs.n23 - (n21 * rhs.n13) / n11;
  *reduced23 = a23;
  if (usable && !UsablePivot(reduced22)) usable = false;
  if (usable) {
    const Extended x2 = a23 / reduced22;
    Extended x1 = rhs.n13;
    x1 = x1 - x2 * n12;
    x1 = x1 / n11;
    // Every entry of the reduced matrix must be finite.
    if (!std::isfinite(n11) || !std::isfinite(n12) || !std::isfinite(rhs.n13) ||
        !std::isfinite(n21) || !std::isfinite(reduced22) || !std::isfinite(a23))
      usable = false;
    if (usable && std::isfinite(x1) && std::isfinite(x2)) {
      fit.x1 = x1;
      fit.x2 = x2;
      fit.solved = true;
    }
  }
  return fit;
}

// FitErrorsSingle's tests and its unit-weight error for n = 2, from the
// residual sum s.
void Errors(TwoUnknownFit& fit, long m, Extended s, Extended reduced11, Extended reduced22) {
  if (!fit.solved || m <= 2) return;
  const Extended freedom = static_cast<Extended>(m - 2);
  for (const Extended diagonal : {reduced11, reduced22}) {
    const Extended denominator = freedom * diagonal;
    if (denominator == 0) return;
    const Extended q = std::fabs(s / denominator);
    // The root of q is finite exactly when q is (q >= 0 here).
    if (!(q >= 0) || !std::isfinite(q)) return;
  }
  const Extended unit = std::sqrt(s / freedom);
  if (!std::isfinite(unit)) return;
  fit.unitError = unit;
  fit.errorsValid = true;
}

}  // namespace

TwoUnknownFitPair SolveSharedColumnsPair(const SharedColumnsRow* rows, long m) {
  Extended n11 = 0;
  Extended n12 = 0;
  Extended n22 = 0;
  RightHandSums first;
  RightHandSums second;
  for (long k = 0; k < m; ++k) {
    const Extended a = rows[k].a;
    const Extended b = rows[k].b;
    const Extended r = rows[k].r;
    const Extended s = rows[k].s;
    n11 += a * a;
    n12 += a * b;
    n22 += b * b;
    first.n13 += a * r;
    first.n23 += b * r;
    second.n13 += a * s;
    second.n23 += b * s;
  }
  // N21 is the sum of b a, the same products as N12 term by term.
  const Extended n21 = n12;
  bool usable = m >= 2;
  if (usable && !UsablePivot(n11)) usable = false;
  const Extended reduced22 = usable ? n22 - (n21 * n12) / n11 : n22;
  Extended unused = 0;
  TwoUnknownFitPair pair;
  pair.first = Solve(usable, n11, n12, n21, reduced22, first, &unused);
  pair.second = Solve(usable, n11, n12, n21, reduced22, second, &unused);
  if (!pair.first.solved && !pair.second.solved) return pair;

  // The residual sums of both systems in one pass, each as FitErrorsSingle
  // forms it: the model from 0, x1 a then x2 b added.
  Extended sumFirst = 0;
  Extended sumSecond = 0;
  const Extended x1 = pair.first.x1, x2 = pair.first.x2;
  const Extended y1 = pair.second.x1, y2 = pair.second.x2;
  for (long k = 0; k < m; ++k) {
    const Extended a = rows[k].a;
    const Extended b = rows[k].b;
    Extended model = 0;
    model += x1 * a;
    model += x2 * b;
    const Extended residualFirst = static_cast<Extended>(rows[k].r) - model;
    sumFirst += residualFirst * residualFirst;
    Extended modelSecond = 0;
    modelSecond += y1 * a;
    modelSecond += y2 * b;
    const Extended residualSecond = static_cast<Extended>(rows[k].s) - modelSecond;
    sumSecond += residualSecond * residualSecond;
  }
  Errors(pair.first, m, sumFirst, n11, reduced22);
  Errors(pair.second, m, sumSecond, n11, reduced22);
  return pair;
}
