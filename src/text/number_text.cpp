/*
 * Turns extended-precision numbers into text or doubles for output. Both position-angle functions
 * fold 360 back to 0, each after its own rounding, so 359.96 is "0.0" as text with one decimal but
 * stays 359.96 as a double.
 */
#include "text/number_text.hpp"

#include <charconv>

#include "platform/number_format.hpp"

std::string FormatPositionAngle(Extended theta, int width, int decimals) {
  std::string text = FormatFixed(theta, 0, decimals);
  // The shown value is the rounded one: 360 is the same direction as 0.
  if (text.rfind("360", 0) == 0 && text.find_first_not_of("0.", 3) == std::string::npos)
    text = FormatFixed(0, 0, decimals);
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

double AsDouble(Extended x) { return static_cast<double>(x); }

double PositionAngleAsDouble(Extended theta) {
  const double d = AsDouble(theta);
  return d >= 360 ? 0 : d;
}

std::string ShortestText(double x) {
  char buffer[64];
  // Without a precision, to_chars gives the shortest form that reads back, far below 64
  // characters; it writes no closing null, so the end comes from result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

std::string FormatEpoch(Extended epoch, int fewestDecimals) {
  constexpr int kMostDecimals = 4;
  return FormatTrimmedFixed(epoch, kMostDecimals, fewestDecimals);
}
