#pragma once

#include <string>
#include <vector>

#include "support/text_lines.hpp"

// The lines of the first code block (``` ... ```) after the first place
// that reads `marker` in the documentation: README.md, then the Markdown
// files of docs/ in the order of their paths. Empty when there is none.
std::vector<std::string> DocCodeBlockAfter(const std::string& marker);
