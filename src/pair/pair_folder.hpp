#pragma once

#include <string>
#include <string_view>

// The folder of one pair: input.txt, the weight tables, the report and the
// optional pair.txt, under their fixed names.
struct PairFolder {
  // As the user gave it; "." is the current directory.
  std::string directory = ".";

  // The path of a file of the folder, as messages show it: the bare name in
  // the current directory ("input.txt"), otherwise directory/name
  // ("pairs/gj765.2/input.txt").
  std::string PathOf(std::string_view fileName) const;
};

// The fixed names of the files of a pair's folder.
inline constexpr const char* kObservationFileName = "input.txt";
inline constexpr const char* kReportFileName = "output.txt";
inline constexpr const char* kClassTableName = "vesa3.res";
inline constexpr const char* kReferenceTableName = "ref10.res";
inline constexpr const char* kPairInfoFileName = "pair.txt";
inline constexpr const char* kVelocityFileName = "rv.txt";
