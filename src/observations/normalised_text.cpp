/*
 * Shortens a view of the text at both limits, then copies it, adding carriage returns: 1 LF 2 LF
 * gives 1 CR LF 2.
 */
#include "observations/normalised_text.hpp"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string NormaliseObservationText(std::string_view bytes) {
  // Without a mark find returns npos, and substr keeps everything.
  bytes = bytes.substr(0, bytes.find(kEndOfFileMark));
  std::size_t kept = bytes.size();
  while (kept > 0 && !IsDigit(bytes[kept - 1])) --kept;
  std::string text;
  text.reserve(kept + kept / 16);
  for (std::size_t k = 0; k < kept; ++k) {
    if (k > 0 && bytes[k] == kLineFeed && bytes[k - 1] != kCarriageReturn)
      text.push_back(kCarriageReturn);
    text.push_back(bytes[k]);
  }
  return text;
}
