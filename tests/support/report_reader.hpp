#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/extended.hpp"

// The parts of an output.txt that tests look at.
struct ParsedReport {
  std::vector<std::string> lines;
  std::map<std::string, Extended> values;  // by label without "=", e.g. "a", "Node", "rho0"
  std::vector<std::vector<Extended>> inUse;     // the nine fields of each table line
  std::vector<std::vector<Extended>> excluded;  // nine fields and the weight
  std::vector<std::string> excludedRefs;
  bool rmsUndefined = false;
};

ParsedReport ParseReport(const std::string& text);
