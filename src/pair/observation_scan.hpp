#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/extended.hpp"

// The observation file read token by token the way the observation reader
// reads it, noting where each number came from and going on past a token
// that is not a number (where the reader stops), so that a check can name
// every problem with its line.

// One number of a measure.
struct ScannedNumber {
  // The token; empty when sought at the end of the file. A token of more
  // than kLongestScannedToken bytes keeps its first ones and "..." (valid
  // and value are of the whole token).
  std::string text;
  long line = 0;       // the line it starts on (from 1); 0 when not found
  bool valid = false;  // a number of the reader's grammar (false when not found)
  Extended value = 0;  // its value when valid; 0 otherwise (as the reader reads a missing one)
};

// One measure: epoch, theta, rho, taken from the next three tokens (across
// line ends when a line holds fewer; a comment line, whose first byte above
// code 32 is "#", is passed over as the reader passes over it), then the
// reference code: the next token on rho's line, unless it is a number or
// starts with "#" (a remark); the rest of that line is skipped.
struct ScannedMeasure {
  std::array<ScannedNumber, 3> numbers;  // epoch (years), theta (degrees), rho (arcsec)
  // Numbers found before the end of the file: 1 ... 3 in a normalised text
  // (0 only where nothing but separators is left, which normalising cuts).
  int found = 0;
  // The reference code as the file writes it (at most kLongestScannedToken
  // bytes, "..." after a longer one), empty when there is none.
  std::string code;
};

inline constexpr std::size_t kLongestScannedToken = 80;

// The measures of an observation text.
//   text  as the normaliser leaves it: a line ends at a carriage return (with
//         a line feed after it belonging to the line end); every other byte up
//         to code 32 separates tokens
// Returns one measure per measure the reader counts, in file order.
std::vector<ScannedMeasure> ScanObservationText(std::string_view text);

// The measures of an observation text up to the `most`-th, so that what is
// kept is bounded whatever the file's size.
//   text  as for ScanObservationText
//   most  the most measures taken
// Returns them, and the line on which measure most + 1 starts (0 when the
// text holds no more).
struct BoundedObservationScan {
  std::vector<ScannedMeasure> measures;
  long lineBeyond = 0;
};
BoundedObservationScan ScanObservationText(std::string_view text, std::size_t most);
