#pragma once

#include <string>

#include "observations/observation_set.hpp"
#include "observations/reference_code.hpp"
#include "platform/extended.hpp"

// Weights of the observations from the tables of standard errors.
//
// vesa3.res (optional): one entry a line.
//   - Class line: the first 6 characters are "allmal" (lower case); then the
//     class number k (integer, 1 ... 10), an integer and a real that are
//     ignored, and the standard error sigma_k of class k (arcsec).
//   - Reference line (any other line): the first 8 characters are a
//     reference code; then an integer and a real that are ignored, and the
//     standard error sigma of that reference (arcsec).
// ref10.res (required when vesa3.res exists): the first 8 characters are a
// reference code, then its class number k (integer, 1 ... 10).
// A line ends at a carriage return, a carriage return with a line feed, or a
// lone line feed. The rest of a line after its fields is ignored. Codes are
// compared exactly, with no trimming, after both sides are upper-cased; in
// an observation's code a blank counts as "_". A code read from the
// observation file is filled to 8 characters with "_" (ObservationFileCode),
// so a table names it in that form ("WSI_____").
//
// An observation's weight is 1/sigma^2 of the entry that rates it last: a
// later reference line of vesa3.res over an earlier one, a ref10.res line
// (the weight of its class) over both; an observation that no line names
// takes the weight of class 1.

// Gives every observation its weight: from the tables, then capped
// (CapWeights) and scaled (ScaleWeights).
//   set                 obsCount observations (at most kMaxStored); obsRef is
//                       normalised (NormalisedReferenceCode), obsWeight set
//   workArray           scratch for the cap
//   classTablePath      the table of standard errors ("vesa3.res")
//   referenceTablePath  the table of classes ("ref10.res")
// Notes:
//   1. No class table (the file does not exist): every weight is exactly 1
//      and the reference table is not read. A class table that exists but
//      cannot be read stops the run with its input/output error.
//   2. A class table without a reference table stops the run with the file
//      not found error.
//   3. The run stops with the range check error for a class number outside
//      1 ... 10 in a class line, or in a ref10.res line that rates an
//      observation; and for a class that rates an observation (class 1 for
//      those no line names) but that no class line defines.
//   4. The run stops with the invalid floating point operation error for a
//      standard error that rates an observation and is not > 0, or so small
//      that 1/sigma^2 is not finite, or so large that 1/sigma^2 is not a
//      positive normal number; for weights whose sum after the cap is not
//      finite (naming the entry of the largest weight); and for a weight
//      that the scaling makes 0 or subnormal. Entries that rate no
//      observation are not checked. So every weight that ReadWeights leaves
//      is a positive normal number.
//   5. Every message names the file and the line of the entry at fault.
//   6. A table that starts with a UTF-8 byte-order mark stops the run with
//      the invalid numeric format error.
void ReadWeights(ObservationSet& set, ObsArray<Extended>& workArray,
                 const std::string& classTablePath = "vesa3.res",
                 const std::string& referenceTablePath = "ref10.res");

// Caps the weights at the tenth largest.
//   set        obsCount < 10: every weight 1; otherwise every weight above
//              the tenth largest of obsWeight[1 ... obsCount] becomes it
//   workArray  scratch: the weights sorted in descending order
void CapWeights(ObservationSet& set, ObsArray<Extended>& workArray);

// Scales the weights to a mean of 1.
//   set  obsCount >= 6 and the sum S of the weights > 0: every weight is
//        multiplied by obsCount / S; otherwise nothing changes
void ScaleWeights(ObservationSet& set);
