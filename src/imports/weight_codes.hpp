#pragma once

#include <string>
#include <vector>

#include "imports/imported_measures.hpp"
#include "imports/technique_sigma.hpp"

// The reference codes an import writes after rho in input.txt, and the two
// weight tables (vesa3.res, ref10.res) that give each code the sigma its
// measures' source states, so that a run weights every measure by 1/sigma^2.
//
// Codes. The measures are grouped by their reference, their sigma (as
// SigmaText writes it) and where the sigma comes from; each group is one
// code. A code is its reference, blanks as "_", filled with "_" to 8
// characters ("Tar1890" -> "Tar1890_"; a longer reference keeps its first
// 8). The first group of a reference (in file order) keeps that code; each
// further group of the same reference (measures of another sigma) has the
// code's 8th character replaced by a mark, 2 to 9 then A to Z, the first
// that no other code of the file takes ("WSI1997_" -> "WSI19972" for its
// second sigma). A reference that input.txt would read as a number or a
// remark ("1", "#3") gets an "R" before it, one that is empty the code
// "NOREF". Codes are compared as the tables compare them (upper case).
// input.txt writes a code without its trailing "_", which the reader of
// input.txt fills in again ("Tar1890").
//
// Tables. vesa3.res defines the accuracy classes (class 1 first, the
// loosest, which also rates a measure written without a code), then one
// reference line per group whose sigma the file states; ref10.res assigns
// each group whose sigma is its technique's (or unknown) to the class of
// that sigma. Every line ends with a remark for the reader that the run
// skips: the reference as the file names it, the basis of the sigma and the
// number of measures.

struct WeightCodeGroup {
  std::string code;       // 8 characters, as the tables write it ("Tar1890_")
  std::string reference;  // as the file names it
  std::string sigmaText;  // arcsec, SigmaText
  SigmaSource source = SigmaSource::kNone;
  std::string basis;  // of the group's first measure ("technique Mb (micrometer)")
  long classNumber = 0;  // 0: rated by a reference line of vesa3.res
  long measures = 0;
  long firstLine = 0;
};

struct ImportWeightTables {
  std::string classTable;      // the text of vesa3.res
  std::string referenceTable;  // the text of ref10.res
  std::vector<WeightCodeGroup> groups;  // in file order of their first measure
};

// The accuracy classes of the tables: the sigma texts of classes 1, 2, ...
// (at most 10), the loosest first.
using AccuracyClasses = std::vector<std::string>;

// The classes of a table of typical errors: its distinct sigmas, loosest
// first. Stops with the data error when it holds more than 10 (the tables
// have 10 classes).
AccuracyClasses ClassesOfTechniques(const TechniqueSigmaTable& table);

// Gives every measure its code and makes the tables.
//   measures  each with sigma and sigmaSource (kStated, kTechnique or
//             kUnstated) and reference; `code` is set
//   classes   1 ... 10 sigma texts, loosest first. A group of kTechnique
//             is assigned to the class of its sigma; a group of kUnstated
//             to class 1; a group of kStated gets a reference line.
// Stops with the data error when a group of kTechnique has a sigma that no
// class holds, or a reference needs more than 35 codes (sigmas) — which no
// real file comes near; group the sigmas coarser.
ImportWeightTables AssignWeightCodes(std::vector<ImportedMeasure>& measures,
                                     const AccuracyClasses& classes);

// The token input.txt writes for a code: without its trailing "_".
std::string CodeToken(const std::string& code);
