#pragma once

#include <string>

#include "pair/pair_folder.hpp"
#include "pair/pair_info.hpp"

// The name that figures and pages show for a pair: the name of pair.txt;
// without one its discoverer designation, its WDS designation (as
// "WDS 19464+3344") or both ("BU  137AB = WDS 19464+3344"); without any of
// these (or without pair.txt) the name of the pair's folder ("gj765.2").
//   info    from ReadPairInfo
//   folder  the pair's folder
// Returns the text under the rule of the outputs (OutputText: a folder's
// name that is not UTF-8 read as Latin-1, control characters as \xNN),
// not yet escaped for markup.
std::string PairTitle(const PairInfo& info, const PairFolder& folder);
