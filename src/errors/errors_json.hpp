#pragma once

#include "errors/element_errors.hpp"
#include "text/json_text.hpp"

// The document of `orbit-tools errors` (the keys are listed in the README).
JsonDocument ElementErrorsJson(const ElementErrors& errors);
