#pragma once

#include <string>

#include "observations/observation_set.hpp"
#include "platform/extended.hpp"
#include "platform/indexed_array.hpp"

// Reading the observation file into the observation set.
//
// The file holds one observation a line: epoch (decimal years), position
// angle theta (degrees, from north through east) and separation rho
// (arcsec), as free-format numbers anywhere on the line; a line of fewer than
// three numbers takes the missing ones from the following line(s); a number
// sought at the end of the file reads as 0. A line ends at a carriage return
// (the input normaliser has put one before every line feed).
//   - Reference code: the token after rho on rho's line, when it is not a
//     number and does not start with "#", is the measure's code, filled to 8
//     characters and normalised (ObservationFileCode: "wds" -> "WDS_____").
//     At most 8 bytes of printable ASCII; anything else stops the run with
//     the range check error naming file, line and token. Without one the
//     code is kObservationFileRef. The rest of the line after the code (or
//     after rho) is ignored, so further numeric columns mean nothing.
//   - Comment lines: a line whose first non-blank character is "#" is
//     skipped, wherever it stands (even between the numbers of a measure
//     split over lines). A "#" after a number of its line does not make a
//     comment: in the place of a number it stops the run as any token that
//     is not a number; right after rho it starts a remark, not a code.
//   - Blanks, line ends and comment lines after the last measure end the
//     data: they count no further measure.
// There is no header line.

// The largest magnitude of an epoch (years), a position angle (degrees) or a
// separation (arcsec) that the reader accepts. No real measure comes near
// it, and every sum and product the orbit computations form from such
// values stays finite.
inline constexpr Extended kLargestMeasureValue = 1e9L;

// Lines of the observation file that thinning can take at most: 499 groups of
// 50, the capacity of the group buffer.
inline constexpr long kMaxObservationLines = 24950;

// Reads the observation file.
//   set   filled: obsCount = the number of observations read (may exceed
//         kMaxStored; only the first kMaxStored are stored), the stored
//         observations with their reference codes, and epochOrigin = the sum
//         of all epochs read (stored or not)
//   path  the observation file
// Notes:
//   1. An empty file (or one of blanks and comment lines) gives obsCount = 0.
//   2. A file of more than kMaxObservationLines observations stops the run
//      with the range check error, naming the limit, before the counter or
//      the thinning could overflow.
//   3. A token that is not a number where a number is sought stops the run
//      with the invalid numeric format error (token, file, line); so does a
//      file that starts with a UTF-8 byte-order mark, with a message that
//      says so. A reference code longer than 8 bytes or with a byte outside
//      printable ASCII stops it with the range check error (file, line,
//      code).
//   4. An epoch, position angle or separation beyond kLargestMeasureValue
//      in magnitude stops the run with the range check error, naming the
//      file, the line and the value. So no accepted set holds a value whose
//      sums or products could overflow.
void ReadObservations(ObservationSet& set, const std::string& path);

// An observation file held in memory, as the input normaliser leaves it
// (NormaliseObservationText makes that text from the stored bytes).
struct ObservationText {
  std::string name;   // the file's name, used in messages
  std::string bytes;  // its contents
};

// ReadObservations of a file held in memory; the same results, the same
// stops, with the file's own name in the messages.
void ReadObservations(ObservationSet& set, const ObservationText& text);

// Makes the epochs relative to their mean.
//   set  with obsCount > 1: epochOrigin := epochOrigin / obsCount, and the
//        stored epochs 1 ... min(obsCount, kMaxStored) lose it
// Notes: with obsCount <= 1 nothing changes (epochOrigin stays the plain
// sum). The parallax of the current apparent-motion set, which belongs to a
// later stage, is not set here.
void FinishObservationSet(ObservationSet& set);

// The group size with which `lineCount` observation lines are thinned: the
// smallest k >= 3 whose groups of k consecutive lines (the last one possibly
// shorter) number at most kMaxStored.
//   lineCount  1 ... kMaxObservationLines; beyond it the group buffer would
//              overflow and the run stops with the range check error
int ThinningGroupSize(long lineCount);

// Replaces the set by one representative observation per group of
// consecutive lines of the file.
//   set   obsCount on entry: the number of lines counted by ReadObservations;
//         on return obsCount = the number of groups, epochOrigin = the sum of
//         the representatives' epochs (call FinishObservationSet next)
//   path  the observation file, read again from its beginning
void ThinObservations(ObservationSet& set, const std::string& path);
// ThinObservations of a file held in memory.
void ThinObservations(ObservationSet& set, const ObservationText& text);

// One observation of a thinning group, in file order.
struct GroupedObservation {
  Extended epoch = 0;  // years, as read
  Extended theta = 0;  // degrees
  Extended rho = 0;    // arcsec
  Extended x = 0;      // rho cos theta, arcsec
  Extended y = 0;      // rho sin theta, arcsec
  std::string ref;
};

// The group buffer of thinning.
struct ObservationGroup {
  static constexpr long kCapacity = 50;
  OneBased<GroupedObservation, kCapacity> slots;
  long count = 0;  // slots 1 ... count are filled
};

// Appends the representative of a group to the set: the observation nearest
// to the group's component-wise median (x median, y median; the mean of the
// two middle values for an even count).
//   set    obsCount and epochOrigin are advanced; the representative's epoch,
//          theta, rho, reference, y and x are stored unchanged
//   group  1 ... kCapacity observations
// Returns the slot (1 ... group.count) of the representative.
// Notes: of equally near observations the first in file order wins.
long KeepRepresentative(ObservationSet& set, const ObservationGroup& group);
