#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "analysis/element_errors.hpp"

// The JSON documents of the subcommands (nlohmann/json). Keys keep the
// order they are written in; every key is documented in the README and
// only ever added to. Numbers are IEEE doubles written as the shortest
// text that reads back as the same double (up to 17 significant digits,
// the precision a JSON reader keeps); a value that is not finite (the
// sigma of an element not determined) is null, and so is an optional
// value that is absent, so that every key is always there.
using JsonDocument = nlohmann::ordered_json;

// The document of `orbit-tools errors`.
JsonDocument ElementErrorsJson(const ElementErrors& errors);

// A document as text: indented by two blanks, ending with a line feed.
std::string JsonText(const JsonDocument& document);
