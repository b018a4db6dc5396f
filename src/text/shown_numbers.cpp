/*
 * Strips formatted numbers to their bare text and works out the decimals that a wanted count of
 * significant digits takes.
 */
#include "text/shown_numbers.hpp"

#include <algorithm>
#include <cmath>

#include "platform/number_format.hpp"

std::string FixedText(Extended value, int decimals) {
  std::string text = FormatFixed(value, 0, decimals);
  text.erase(0, text.find_first_not_of(' '));
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

int DecimalsForDigits(Extended value, int digits) {
  if (value == 0 || !std::isfinite(value)) return std::max(0, digits - 1);
  // For 0.1890 the logarithm is about -0.72, so magnitude is -1 and 4 digits take 4 - 1 + 1 = 4
  // decimals.
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  return std::max(0, digits - 1 - magnitude);
}
