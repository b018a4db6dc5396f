#pragma once

#include <string>

// A finding of the check of a pair's files: a warning or a note, with the
// file and line it concerns.

enum class FindingLevel {
  kWarning,  // a run would be meaningless, stop, or most likely mistyped
  kNote,     // what a run does with the measures
};

struct CheckFinding {
  FindingLevel level = FindingLevel::kWarning;
  std::string file;  // as PairFolder::PathOf shows it
  long line = 0;     // from 1; 0 when it concerns the file as a whole
  std::string text;  // one sentence, no final period
};
