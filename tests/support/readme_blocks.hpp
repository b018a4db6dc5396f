#pragma once

#include <string>
#include <vector>

#include "support/text_lines.hpp"

// The lines of the first code block (``` ... ```) of README.md after the
// first place that reads `marker`; empty when there is none.
std::vector<std::string> ReadmeCodeBlockAfter(const std::string& marker);
