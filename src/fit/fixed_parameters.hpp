#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fit/fit_model.hpp"
#include "platform/extended.hpp"

// Parameters held fixed in a fit, as the option --fix NAME=VALUE,... gives
// them ("e=0,omega=0", "P=11.929").

struct FixedValue {
  std::string name;  // as written
  Extended value = 0;
};

// Reads the text of --fix: NAME=VALUE pairs separated by commas, blanks
// around either side allowed, VALUE a decimal number in the parameter's
// unit (years, arcsec, degrees, km/s).
// Returns the pairs in order. Stops the run with the usage error (64) for
// an empty text or pair, a pair without "=", a name given twice or a value
// that is not a number, naming the pair.
std::vector<FixedValue> ParseFixedValues(std::string_view text);

// Holds the named parameters of a model at their values.
//   model  its parameters are looked up by name exactly or in lower case
//          ("Node" or "node", "K1" or "k1")
// Stops with the usage error for a name the model does not have, listing
// the names it has.
void ApplyFixedValues(FitModel& model, const std::vector<FixedValue>& fixed);

// What --fix takes, for the option's help.
inline constexpr const char* kFixOptionHelp =
    "Hold parameters fixed in the fit, e.g. e=0,omega=0 or P=11.929 (names as in --json: P, T, "
    "e, a, i, Node, omega; lower case too; units yr, arcsec, deg)";
