#pragma once

#include <cstdint>
#include <string>

#include "platform/extended.hpp"
#include "search/trial_rms.hpp"

// What the console shows of an orbit search after an iteration.
struct SearchDisplay {
  Extended e = 0;
  Extended epochOfPeriastron = 0;  // T as a calendar epoch (T + epoch origin)
  Extended P = 0;
  FreeElements free;
  std::int32_t iteration = 0;
  long equations = 0;  // observations in use
  long restarts = 0;
  Extended rms = 0;
  Extended lambda = 0;
  Extended minutes = 0;
  std::int16_t testCount = 0;
};

// Appends the ten lines of the status block, each ended by a line feed:
//   (empty)
//   "e=" e:10:5 "     var" | " not var"
//   "T=" T:10:5 likewise
//   "P=" P:10:5 likewise
//   "itr=" iteration:5 " N.Eq.=" equations:5 " d.l.=" restarts:2
//   "RMS=" rms:15:20
//   "lamda=" lambda in exponent form, 15 characters
//   "Minutes=" minutes:10:5
//   "N.tests=" testCount
//   " "
void AppendSearchBlock(std::string& out, const SearchDisplay& d);
