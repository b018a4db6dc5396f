#pragma once

#include <string>
#include <vector>

#include "imports/imported_pair.hpp"
#include "imports/inp_file.hpp"

// The files of a pair's folder made from an .inp file:
//   input.txt  one line "epoch theta rho CODE" per position, the numbers as
//              written, CODE the reference code of the line's sigma
//   vesa3.res  a reference line per code with its sigma (arcsec), and the
//              class line of class 1 (the most frequent sigma), which the
//              tables need
//   ref10.res  empty: no code is rated by a class
//   rv.txt     one line "time V sigma A|B rest" per velocity line (Va is
//              A, Vb is B; another tag is written as it stands, and rv.txt's
//              reader skips it), under a comment naming the time scale
//   pair.txt   name, position (decimal degrees), the header's elements as
//              start_NAME entries (the start of a local fit, --start pair)
//              and as published_NAME entries (the published orbit, which
//              update and the figures compare with)
// A position of sigma >= 1 arcsec keeps its sigma: its weight is then a
// millionth of the others' or less, and a combined fit leaves it out.

// The code of a sigma: "S" and the sigma's text padded with zeros to 7
// characters ("0.0015" is "S0.00150", "2" is "S2.00000"); eight characters
// without a blank, as the weight tables compare them, ending in a digit. A
// longer text, or one of other characters than digits and a point
// ("1e-3"), gets "S" and its number among the distinct sigmas
// ("S0000003").
std::string SigmaCode(const std::string& sigma, long number);

struct InpImport {
  std::string observations;    // input.txt
  std::string classTable;      // vesa3.res
  std::string referenceTable;  // ref10.res
  std::string velocities;      // rv.txt; empty when the file has none
  ImportedPairInfo pair;       // for pair.txt
  long leftOut = 0;            // positions of sigma >= 1 arcsec
  long blends = 0;             // velocity lines of another tag than Va, Vb
};

// The files of the import.
//   inp     the file read
//   source  its name as pair.txt records it (SourceName)
InpImport ImportInp(const InpFile& inp, const std::string& source);

// The import's report for standard error: positions, velocities, left out,
// the files written.
std::string InpImportReport(const InpFile& inp, const InpImport& import,
                            const std::string& directory);
