#pragma once

#include <string>
#include <vector>

// The lines of a text (without their line feeds).
std::vector<std::string> LinesOf(const std::string& text);

// The lines of the first code block (``` ... ```) of README.md after the
// first place that reads `marker`; empty when there is none.
std::vector<std::string> ReadmeCodeBlockAfter(const std::string& marker);
