#pragma once

#include <cstdint>
#include <string>

// What the file system says about a file besides its bytes.

// A moment in Coordinated Universal Time, to the second.
struct UtcTime {
  int year = 1970;
  int month = 1;  // 1 ... 12
  int day = 1;    // 1 ... 31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The calendar date and time of seconds since 1970-01-01 00:00:00 UTC
// (the proleptic Gregorian calendar; leap seconds are not counted).
UtcTime UtcTimeOf(std::int64_t secondsSinceEpoch);

// The time a file's contents last changed, in seconds since 1970-01-01
// 00:00:00 UTC (symbolic links followed). A file that cannot be examined
// stops the run with its input/output error, naming `path`.
std::int64_t ModificationTime(const std::string& path);

// The name of a directory itself, its last component: "gj765.2" for
// "pairs/gj765.2/", and the current directory's own name for ".". A path
// that cannot be resolved gives its last component as written ("/" for
// the root).
std::string DirectoryName(const std::string& directory);
