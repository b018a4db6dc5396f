#pragma once

#include <string>
#include <vector>

// CSV text read by a standard parser (libcsv, strict RFC 4180): its records,
// each a list of fields. A text that does not parse fails the current test
// and gives no records.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);
