#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/byte_file.hpp"

// The rewrite of the observation file, in two steps: the kept bytes (the cut
// copy), then the kept bytes with repaired line ends.
//
// Kept are
//   - every byte up to the last decimal digit of the file, and the rest of
//     that digit's line up to its last byte above code 32 (a reference code
//     after the separation of the last measure stays);
//   - after that line, every comment line (its first byte above code 32 is
//     "#"), without its trailing blanks; every other line after it (blank
//     lines, text that is no measure) goes, as does all that follows the
//     first Ctrl-Z;
//   - when anything is kept, one line end (carriage return, line feed) after
//     the last kept line, so that a line appended to the file starts a line
//     of its own.
// Within the kept part, a line ends at a carriage return or a line feed. A
// kept comment line after the last digit's line is put after a carriage
// return and line feed.
// Repairing the line ends puts a carriage return before every line feed that
// does not follow one, except a line feed that is the first byte.
// Notes: a text without a digit keeps only its comment lines; rewriting a
// rewritten text changes nothing.

// Where the kept bytes before the trailing comment lines end.
struct ObservationCut {
  // Bytes kept from the start: through the last digit and the rest of its
  // line up to its last byte above code 32; 0 when the file holds no digit.
  std::int64_t keptPrefix = 0;
};

// Writes out bytes in runs.
using ByteRuns = std::function<void(std::string_view)>;

// The first pass: reads `in` to its end (the first Ctrl-Z or its physical
// end) and returns where its kept prefix ends.
ObservationCut ScanObservationBytes(ByteReader& in);

// The second pass: reads `in` again from its first byte and writes the kept
// bytes through `write`.
//   cut  what ScanObservationBytes found in the same bytes
void WriteKeptObservationBytes(ByteReader& in, const ObservationCut& cut, const ByteRuns& write);

// Writes the bytes of `in` through `write` with a carriage return put before
// every line feed that does not follow one, except a line feed that is the
// first byte.
void WriteRepairedLineEnds(ByteReader& in, const ByteRuns& write);

// The observation file as a run reads it, from the file's bytes: what the
// run's rewrite of input.txt leaves on disk, made here in memory so that a
// reader that must not change the file sees the same text.
//   bytes  the file's bytes as stored
// Returns the kept bytes with repaired line ends (see above).
std::string NormaliseObservationText(std::string_view bytes);
