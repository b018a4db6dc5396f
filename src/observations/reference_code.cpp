/*
 * Brings reference codes to one spelling for exact comparison: short tokens are filled with blanks
 * first, because normalising then turns those blanks into "_".
 */
#include "observations/reference_code.hpp"

#include <algorithm>

std::string UpperCaseLatin(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string NormalisedReferenceCode(std::string code) {
  // The smaller of the two lengths keeps the index inside shorter codes; blanks past the eighth
  // character stay.
  const std::size_t width = std::min(code.size(), kReferenceCodeWidth);
  for (std::size_t c = 0; c < width; ++c) {
    if (code[c] == ' ') code[c] = '_';
  }
  return UpperCaseLatin(std::move(code));
}

std::string ObservationFileCode(std::string_view token) {
  std::string code(token);
  if (code.size() < kReferenceCodeWidth) code.resize(kReferenceCodeWidth, ' ');
  return NormalisedReferenceCode(std::move(code));
}
