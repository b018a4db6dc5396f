#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "imports/imported_measures.hpp"
#include "imports/wds_measures_file.hpp"

// The files of a pair's folder that an import writes: input.txt with the
// measures and pair.txt with what is known about the pair.

// What pair.txt of an imported pair says. Texts are written as they stand,
// except that a control character (a line end would start an entry of its
// own) and the bytes of a text that is not UTF-8 are written as \xNN.
struct ImportedPairInfo {
  std::optional<std::string> name;        // for titles, e.g. "BU 137 AB"
  std::optional<std::string> wds;         // "18540+3723"
  std::optional<std::string> discoverer;  // "BU  137AB", as the catalogues write it
  std::optional<std::string> ra;          // "18 53 57.56"
  std::optional<std::string> dec;         // "+37 22 49.7"
  std::string source;                     // the file the measures came from
  std::vector<PublishedOrbit> orbits;     // written as comment lines
  // Further entries, written after "source" in this order: key, value.
  std::vector<std::pair<std::string, std::string>> entries;
};

// What pair.txt says of a pair imported from the data service's measures
// file: its name (`name`, when given, else the discoverer designation with
// single blanks, "BU 137 AB"), the WDS designation of the file's first line,
// the designation ("BU  137AB") and the position of the summary line, the
// source, and the published orbits of the pair.
//   source  the file's name as pair.txt records it (see SourceName)
ImportedPairInfo PairInfoOfWdsImport(const WdsImport& import, const std::string& source,
                                     const std::optional<std::string>& name);

// The name of an imported file as pair.txt's key "source" records it: the
// last part of its path (so that pair.txt does not depend on where the
// import ran), with a control character, and in a name that is not UTF-8
// every byte above 127, written as \xNN; cut after kLongestSourceName
// characters.
std::string SourceName(const std::string& path);

// input.txt: a comment line saying where the measures came from (when
// `source` is not empty; a run skips it and keeps it), then one line
// "epoch theta rho" per measure, the numbers as the source file writes them,
// followed by the measure's code (CodeToken) when it has one, lines ending
// with LF.
//   source  the file's name (SourceName), shown as pair.txt shows it
std::string ObservationFileText(const std::vector<ImportedMeasure>& measures,
                                const std::string& source = {});

// pair.txt: a comment naming the source, one "key = value" line per entry
// present (not blanks alone, which pair.txt cannot hold), then each published orbit as comment
// lines that orbit-tools does not read, for comparison with the computed orbit:
//   # orbit BU  137AB, reference Izm2019, grade 5 (line 46 of the file)
//   #   P     = 1135.7351 y +/- 534.7085
//   #   i     = 76.953 +/- 8.455
// one line per element in the order P, a, i, Node, T, e, omega, each value
// with its unit letter as the file gives it and its error when the file
// has one ("." for a value the file does not give).
std::string PairInfoText(const ImportedPairInfo& info);

// A further file of an imported pair's folder (rv.txt, the weight tables).
struct ImportedFile {
  const char* name;
  std::string bytes;
};

// Writes input.txt and pair.txt (and the further files: the weight tables,
// rv.txt) into a pair's folder.
//   directory  the folder, made (with its parents) when missing
//   observations, pairInfo  the two files' contents
//   weights    vesa3.res and ref10.res; nothing: none are written (tables
//              already there are left as they are)
//   replace    whether existing files may be replaced
//   others     further files, written (and checked) like pair.txt, before it
// The folder's lock is taken exclusive first (a run of orbit or another
// program working there stops the import, status 5). Without `replace`, an
// existing input.txt or pair.txt (or weight table to be written) stops it
// with the file access error and nothing is written. Each file is written
// under a temporary name and replaces its old self in one step, the weight
// tables first, then pair.txt, input.txt last, so that the folder is a pair
// (a folder with input.txt) only once all are complete; a symbolic link in
// a file's place is written through.
void WriteImportedPair(const std::string& directory, const std::string& observations,
                       const std::string& pairInfo, bool replace,
                       const std::vector<ImportedFile>& others = {});
