#pragma once

#include <map>
#include <optional>
#include <string>

#include "catalogue/catalogue_line.hpp"
#include "errors/element_errors.hpp"
#include "pair/finished_run.hpp"
#include "pair/pair_info.hpp"
#include "platform/extended.hpp"

// The orbit a local fit starts from, the same in every command that fits:
//   --start run   (default) the finished run's orbit in output.txt
//   --start pair  the start elements of pair.txt (start_P, start_T,
//                 start_e, start_a, start_i, start_Node, start_omega; and
//                 start_K1, start_K2, start_V0 of a combined orbit), as
//                 `import inp` writes them
//   --catalogue-line FILE [--line N]  the orbit of a catalogue line
// The elements are in the report's units and in the measures' time (years
// as the epochs of input.txt count them), i < 90 for direct motion, Node
// and omega as the source gives them.

enum class StartKind { kRun, kPair, kCatalogueLine };

struct FitStart {
  ElementVector elements{};
  // Further start values pair.txt gives (K1, K2, V0): name -> value.
  std::map<std::string, Extended> extraValues;
  // Where the start comes from, for outputs: "pairs/a/output.txt",
  // "pairs/a/pair.txt", "orbits.txt, line 9".
  std::string source;
};

// The orbit of a complete run.
//   run  ReadFinishedRun's
FitStart StartOfRun(const PairRun& run);

// The start values of pair.txt. Stops with the data error, naming the file
// and the missing keys, unless all seven of start_P ... start_omega are
// there (or when the file is missing).
FitStart StartOfPair(const PairInfo& pair);

// The published orbit of pair.txt (published_P ... published_omega), when
// all seven are there; nothing when none is, the data error naming the
// missing keys when some are.
std::optional<FitStart> PublishedOrbitOfPair(const PairInfo& pair);

// The orbit of a catalogue line: its elements in years and arcsec, and a T
// given as a Julian date (with P in days) turned into the measures' years
// (Besselian years, as the measures' epochs count them; P in those years).
// Stops with the data error for an element the line does not give.
FitStart StartOfCatalogue(const CatalogueOrbit& orbit);

// The name of a start for option texts ("run", "pair", "catalogue line").
const char* StartKindName(StartKind kind);
