#pragma once

#include <string>
#include <string_view>

// The observation file as a run reads it, from the file's bytes: what the
// run's rewrite of input.txt leaves on disk, made here in memory so that a
// reader that must not change the file sees the same text.
//   bytes  the file's bytes as stored
// Returns the bytes up to the first Ctrl-Z (code 26, the end of a text
// file), cut after their last decimal digit, with a carriage return put
// before every line feed that does not follow one, except a line feed that
// is the first byte.
// Notes: no digit at all gives an empty text; normalising a normalised
// text changes nothing.
std::string NormaliseObservationText(std::string_view bytes);
