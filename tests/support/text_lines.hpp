#pragma once

#include <string>
#include <vector>

// The lines of a text (without their line feeds).
std::vector<std::string> LinesOf(const std::string& text);

// The words of a line: its runs of characters between blanks.
std::vector<std::string> WordsOf(const std::string& line);
