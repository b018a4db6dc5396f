#include "numeric/real48.hpp"

#include <cmath>

#include "platform/run_error.hpp"

namespace {

inline constexpr int kSignificandBits = 40;

}  // namespace

Extended RoundToReal48(Extended x) {
  if (x == 0 || std::isnan(x)) return x == 0 ? 0 : x;
  const Extended magnitude = std::fabs(x);
  if (std::isinf(magnitude)) StopRun(RunErrorCode::kFloatingPointOverflow, "6-byte real overflow");
  int exponent = 0;
  const Extended fraction = std::frexp(magnitude, &exponent);  // in [0.5, 1)
  // fraction 2^40 lies in [2^39, 2^40) with 24 bits after the point, so
  // adding one half and cutting off the fraction are exact.
  const Extended kept = std::floor(std::ldexp(fraction, kSignificandBits) + 0.5L);
  const Extended rounded = std::ldexp(kept, exponent - kSignificandBits);
  if (rounded < kReal48Smallest) return 0;
  if (rounded > kReal48Largest)
    StopRun(RunErrorCode::kFloatingPointOverflow, "6-byte real overflow");
  return x < 0 ? -rounded : rounded;
}
