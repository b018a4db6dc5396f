#pragma once

#include <string>

// Edits of a report of orbit for tests of its readers.

// The report with every line of its table of measures in use after the
// first `kept` moved to the head of the table of excluded ones, each with
// the code "--------" and the weight 1; nothing else changes (RMS keeps
// its value).
std::string WithMeasuresExcluded(const std::string& report, int kept);
