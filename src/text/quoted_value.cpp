#include "text/quoted_value.hpp"

#include <algorithm>
#include <cmath>

#include "text/shown_numbers.hpp"

namespace {

// Decimal places beyond which an extended real holds no more digits of
// any value a report prints.
constexpr int kMostDecimals = 20;

// The exponent k with 10^k <= x < 10^(k + 1), for x > 0.
int DecimalExponent(Extended x) {
  int k = static_cast<int>(std::floor(std::log10(x)));
  // log10 may land a hair off at exact powers of ten.
  if (std::pow(10.0L, k) > x) --k;
  if (std::pow(10.0L, k + 1) <= x) ++k;
  return k;
}

}  // namespace

std::string FixedAt(Extended x, int decimals) {
  if (decimals >= 0) return FixedText(x, std::min(decimals, kMostDecimals));
  std::string whole = FixedText(x / std::pow(10.0L, -decimals), 0);
  if (whole != "0") whole.append(static_cast<std::size_t>(-decimals), '0');
  return whole;
}

int DecimalsForTwoDigits(Extended x) {
  const int k = DecimalExponent(x);
  const int decimals = 1 - k;
  // Rounded up to the next power of ten, the error has three digits at
  // this place: one place fewer shows its two.
  if (FixedAt(x, decimals) == FixedAt(std::pow(10.0L, k + 1), decimals)) return decimals - 1;
  return decimals;
}

QuotedValue QuoteWithError(Extended value, Extended error, int leastDecimals) {
  if (!std::isfinite(error)) {
    const int decimals = std::max(kUndeterminedDecimals, leastDecimals);
    return {FixedAt(value, decimals), "not determined", decimals};
  }
  if (!(error > 0)) return {FixedAt(value, kExactDecimals), std::string(1, '0'), kExactDecimals};
  const int errorDecimals = std::min(DecimalsForTwoDigits(error), kMostDecimals);
  // A large error would round the value coarser than the digits that
  // reproduce it: the value keeps its table's, the error its two digits.
  const int decimals = std::max(errorDecimals, std::min(leastDecimals, kMostDecimals));
  return {FixedAt(value, decimals), FixedAt(error, errorDecimals), decimals};
}
