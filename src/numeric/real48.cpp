#include "numeric/real48.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/run_error.hpp"

namespace {

inline constexpr int kSignificandBits = 40;

}  // namespace

Extended RoundToReal48(Extended x) {
  if (x == 0 || std::isnan(x)) return x == 0 ? 0 : x;
  const Extended magnitude = std::fabs(x);
  if (std::isinf(magnitude)) StopRun(RunErrorCode::kFloatingPointOverflow, "6-byte real overflow");
  // The 64-bit significand (its leading bit explicit) and the biased
  // exponent of |x|, read from the bits: the solver rounds a few of these in
  // every iteration of the search, where frexp and ldexp took most of its
  // time.
  std::uint64_t significand = 0;
  std::uint16_t exponent = 0;
  std::memcpy(&significand, &magnitude, 8);
  std::memcpy(&exponent, reinterpret_cast<const char*>(&magnitude) + 8, 2);
  exponent &= 0x7fff;
  // An extended subnormal lies far below the smallest 6-byte real.
  if (exponent == 0) return 0;
  // The top 40 bits, rounded up when the first dropped bit is set; a carry
  // out of them moves the exponent up (2^40 kept is 2^39 one binade up).
  constexpr int kDropped = 64 - kSignificandBits;
  std::uint64_t kept = (significand >> kDropped) + ((significand >> (kDropped - 1)) & 1);
  if (kept >> kSignificandBits) {
    kept >>= 1;
    ++exponent;
  }
  // The rounded magnitude is exact in extended (an exponent that passes the
  // extended range makes an infinity, beyond the largest 6-byte real).
  const std::uint64_t roundedSignificand = kept << kDropped;
  Extended rounded = 0;
  std::memcpy(&rounded, &roundedSignificand, 8);
  std::memcpy(reinterpret_cast<char*>(&rounded) + 8, &exponent, 2);
  if (rounded < kReal48Smallest) return 0;
  if (rounded > kReal48Largest)
    StopRun(RunErrorCode::kFloatingPointOverflow, "6-byte real overflow");
  return x < 0 ? -rounded : rounded;
}
