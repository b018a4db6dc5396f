#pragma once

#include <string>
#include <string_view>

// Reference codes: the source of a measure (a catalogue's code of the
// publication or observer), by which the weight tables rate it.

// Characters of a reference code, as the weight tables hold it.
inline constexpr std::size_t kReferenceCodeWidth = 8;

// The text with each of the 26 lower-case Latin letters in upper case; every
// other character (bytes of other alphabets included) is unchanged.
std::string UpperCaseLatin(std::string text);

// A code as the weight tables compare it: each blank among its first
// kReferenceCodeWidth characters becomes "_", then UpperCaseLatin.
// "hd 123 a" gives "HD_123_A"; a code without blanks or lower-case letters
// is returned as it is.
std::string NormalisedReferenceCode(std::string code);

// The code of a measure from the token written after its separation: the
// token filled with blanks to kReferenceCodeWidth characters, as a code
// field of that width holds it, then normalised. "wds" gives "WDS_____",
// "Hei1987a" gives "HEI1987A".
//   token  1 ... kReferenceCodeWidth bytes, none of them a blank
std::string ObservationFileCode(std::string_view token);
