#pragma once

#include <string>
#include <vector>

#include "imports/imported_measures.hpp"
#include "imports/wds_measures_file.hpp"
#include "imports/weight_codes.hpp"

// The report of an import for the person who runs it (standard error):
// how many measure lines were read, used and skipped, and why.

// The report's lines, separated by line feeds (none after the last, as a
// message to standard error is written):
//   wds18540+3723-excerpt.txt: 26 measure lines read, 22 used, 4 skipped
//     skipped, no rho: 2 (lines 18, 19)
//     skipped, neither theta nor rho: 2 (lines 24, 33)
//     used with the flag ":": 4 (lines 12, 22, 25, 26)
//     techniques of the measures used: Ma 6, Mb 1, ...
//     <each note>
//   wrote bu137/input.txt (22 measures) and bu137/pair.txt
// Skipped lines are grouped by reason (a technique or flag reason by its
// code), flags and techniques in the order they first occur; at most 12
// line numbers are listed per group.
//   measures       the import
//   notes          further lines about the source (WdsImportNotes)
//   inputPath, pairInfoPath  the files written, as messages name them
std::string ImportReport(const MeasureImport& measures, const std::vector<std::string>& notes,
                         const std::string& inputPath, const std::string& pairInfoPath);

// Notes on the weights an import writes: how many codes the tables rate,
// where the sigmas come from and their range, and each reference whose
// measures have several sigmas, with its codes:
//   weights: vesa3.res and ref10.res rate 19 codes, sigma 2e-05 ... 0.1 arcsec: stated by the
//     file for 9 measures, the technique's (the technique table of orbit-tools) for 13
//   reference WSI1997 has measures of 2 sigmas: WSI1997 0.005 arcsec (technique Su ...),
//     WSI19972 0.014 arcsec (error of theta 0.5 deg at rho 1.55)
//   tables     from AssignWeightCodes
//   techniques the table of typical errors, nullptr when none was used
std::vector<std::string> WeightNotes(const ImportWeightTables& tables,
                                     const TechniqueSigmaTable* techniques);

// Notes on an import from the data service's measures file: a summary line
// that states another number of measures than the file holds (an excerpt,
// or a file cut short), a summary line without a position, and the
// published orbits that pair.txt records.
std::vector<std::string> WdsImportNotes(const WdsImport& import);
