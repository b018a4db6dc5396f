#pragma once

#include <optional>
#include <string>

#include "catalogue/catalogue_line.hpp"
#include "errors/element_errors.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "platform/extended.hpp"

// The orbit of a finished run as an entry of the orbit catalogue: the
// elements rounded to the significance of their errors, never coarser than
// the digits that reproduce the orbit, with what pair.txt knows of the pair.

// The catalogue's grade (1 definitive ... 5 indeterminate) of an orbit
// grade: A (well determined) -> 2 "good", B (constrained) -> 3 "reliable",
// C (preliminary) -> 4 "preliminary". Grades 1 and 5 rest on a judgement of
// the whole history of the pair that only the catalogue's editors make, so
// they are never given. Anything else gives a blank.
char CatalogueGrade(char orbitGrade);

// A value rounded to the significance of its error: the error to two
// significant digits (0.0996 -> 0.10, 23884 -> 24000.), the value to the
// same decimal place or to leastDecimals when that is finer (a large error
// never rounds away the digits that reproduce the orbit); the value and the
// error at most `mostDecimals` decimals, at least 0.
//   value          any finite value
//   error          >= 0, or nothing
//   mostDecimals   the decimals the catalogue field can show
//   leastDecimals  the fewest decimals of the value (kElementLeastDecimals),
//                  also those of a value without an error (or with an
//                  error of 0 or one that is not finite, which is then left
//                  out)
CatalogueElement RoundedToError(Extended value, std::optional<Extended> error, int mostDecimals,
                                int leastDecimals);

// The equinox of the elements of a finished run, as its catalogue line states it.
inline constexpr long kCatalogueEquinox = 2000;

struct CatalogueEntryOptions {
  std::string reference;  // the code of the orbit's publication; empty: pair.txt's, else blank
  bool notes = false;     // set the notes flag ("n")
};

// The catalogue line of a finished run.
//   run      a run in the state kComplete (others stop the run with its
//            problem, as EphemerisOrbitOfRun does)
//   pair     pair.txt of the folder (designations, position, reference)
//   errors   the uncertainties of the elements, when known
//   options  reference code and notes flag
// Returns the orbit with P in years, a in arcsec, T a year, the node and
// omega as the report gives them (the node at most 180 degrees, its
// quadrant taken as known), equinox 2000, the year of the latest measure
// in use as the last observation, the grade of CatalogueGrade, the errors'
// sigma as the errors of the elements, and every value rounded by
// RoundedToError to at most the decimals its field shows (P, T, e: 6; a: 5;
// i, the node, omega: 4) and at least kElementLeastDecimals (P, T: 3; e, a:
// 4; the angles: 2) and ReproducingDecimals, with or without an error; the
// line's ephemeris is then the run's to kReproducedTheta and kReproducedRho
// from kReproducedFrom to kReproducedTo, unless an element needs more
// decimals than its field has.
CatalogueOrbit CatalogueOrbitOfRun(const PairRun& run, const PairInfo& pair,
                                   const std::optional<ElementErrors>& errors,
                                   const CatalogueEntryOptions& options);
