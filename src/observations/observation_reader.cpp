/*
 * Turns observation text into the 1-based columns of an ObservationSet and, when there are more
 * lines than the set can store, cuts them down to one real observation per group of consecutive
 * lines. ReadObservations counts every line and leaves the plain sum of the epochs in epochOrigin;
 * FinishObservationSet then makes that sum a mean and the epochs relative to it. ThinObservations
 * reads the same text a second time, takes its group size from the obsCount the first reading
 * left, and refills the set through KeepRepresentative. It leaves a sum in epochOrigin again, so
 * FinishObservationSet has to follow it too.
 */
#include "observations/observation_reader.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "numeric/constants.hpp"
#include "observations/byte_order_mark.hpp"
#include "observations/reference_code.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

// One line as read: the epoch is still absolute and theta is in degrees.
struct Measurement {
  Extended epoch;
  Extended theta;
  Extended rho;
  std::string ref;
};

// Used only in the message; the test itself uses kLargestMeasureValue, so the two must be changed
// together.
constexpr const char* kLargestMeasureText = "1e9";

std::string ShowReal(Extended x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.12Lg", x);
  return text;
}

// A value read for `what`, within the bound of every measure.
Extended ReadBoundedValue(TextReader& reader, const char* what) {
  const Extended value = reader.ReadReal();
  // Negated so that a NaN, which compares false with everything, is rejected as well.
  if (!(std::fabs(value) <= kLargestMeasureValue)) {
    StopRun(RunErrorCode::kRangeCheckError,
            reader.path() + ", line " + std::to_string(reader.tokenLine()) + ": " +
                what + " " + ShowReal(value) + " is beyond " + kLargestMeasureText +
                " in magnitude, the largest value of a measure");
  }
  return value;
}

[[noreturn]] void StopOnCode(TextReader& reader, const std::string& token,
                             const std::string& problem) {
  StopRun(RunErrorCode::kRangeCheckError,
          reader.path() + ", line " + std::to_string(reader.tokenLine()) +
              ": the reference code \"" + ShownToken(token) + "\" after the separation " +
              problem + " (a remark after the separation starts with \"#\")");
}

// The reference code after rho: the next token on rho's line unless it is a
// number (further numeric columns stay ignored) or starts with "#" (a
// remark); kObservationFileRef when there is none.
std::string ReadReferenceCode(TextReader& reader) {
  std::string token;
  if (!reader.NextTokenOnLine(&token)) return kObservationFileRef;
  // Tested before the width and byte checks, so a long numeric column or a remark in any encoding
  // does not stop the run.
  if (IsDecimalRealText(token) || token[0] == '#') return kObservationFileRef;
  if (token.size() > kReferenceCodeWidth) {
    StopOnCode(reader, token,
               "is longer than " + std::to_string(kReferenceCodeWidth) + " characters");
  }
  // Codes are shown in the report and compared with those of the weight
  // tables byte by byte: only printable ASCII is sure to mean the same in both.
  for (char c : token) {
    // Where char is signed, bytes from 128 up are negative and would pass this test without the
    // cast.
    if (static_cast<unsigned char>(c) > 126)
      StopOnCode(reader, token, "holds a byte outside printable ASCII");
  }
  return ObservationFileCode(token);
}

// One observation: three numbers and an optional reference code, then the
// rest of the line is skipped.
Measurement ReadMeasurement(TextReader& reader) {
  Measurement m{};
  m.epoch = ReadBoundedValue(reader, "epoch");
  m.theta = ReadBoundedValue(reader, "position angle");
  m.rho = ReadBoundedValue(reader, "separation");
  m.ref = ReadReferenceCode(reader);
  // Drops further columns and the rest of a remark, so that the next measurement starts on a new
  // line.
  reader.SkipLine();
  return m;
}

// Both readings get their reader here, so that they skip the same comment lines and see the same
// observations.
TextReader ObservationFileReader(TextReader reader) {
  reader.EnableCommentLines();
  return reader;
}

Extended RhoSinTheta(const Measurement& m) { return m.rho * std::sin(m.theta * kPi / 180); }
Extended RhoCosTheta(const Measurement& m) { return m.rho * std::cos(m.theta * kPi / 180); }

// The reading of ReadObservations from an open file or text.
void ReadObservationLines(ObservationSet& set, TextReader& reader) {
  set.obsCount = 0;
  set.epochOrigin = 0;
  while (!reader.AtEndOfTokens()) {
    // Tested before the count goes up: exactly kMaxObservationLines observations are accepted, and
    // the next one stops the run before it is parsed.
    if (set.obsCount >= kMaxObservationLines) {
      StopRun(RunErrorCode::kRangeCheckError,
              reader.path() + " holds more than " + std::to_string(kMaxObservationLines) +
                  " observations (observation " + std::to_string(kMaxObservationLines + 1) +
                  " starts on line " + std::to_string(reader.line()) + "); at most " +
                  std::to_string(kMaxObservationLines) + " can be thinned to " +
                  std::to_string(kMaxStored));
    }
    ++set.obsCount;
    const Measurement m = ReadMeasurement(reader);
    // Later lines are still parsed, checked and counted, but not stored. obsCount can therefore
    // exceed kMaxStored and must not be used as an index bound until the set is thinned.
    if (set.obsCount <= kMaxStored) {
      const long i = set.obsCount;
      set.obsEpoch[i] = m.epoch;
      set.obsTheta[i] = m.theta;
      set.obsRho[i] = m.rho;
      set.obsRef[i] = m.ref;
      set.obsRhoSinTheta[i] = RhoSinTheta(m);
      set.obsRhoCosTheta[i] = RhoCosTheta(m);
    }
    // A running sum over all lines, stored or not; it becomes the mean in FinishObservationSet.
    set.epochOrigin = set.epochOrigin + m.epoch;
  }
  reader.Close();
}

}  // namespace

void ReadObservations(ObservationSet& set, const std::string& path) {
  StopOnByteOrderMark(path);
  TextReader reader = ObservationFileReader(TextReader(path, LineEnds::kCarriageReturn));
  ReadObservationLines(set, reader);
}

void ReadObservations(ObservationSet& set, const ObservationText& text) {
  StopOnByteOrderMark(text.name, text.bytes);
  TextReader reader = ObservationFileReader(
      TextReader::FromBytes(text.name, text.bytes, LineEnds::kCarriageReturn));
  ReadObservationLines(set, reader);
}

// Epochs 1990, 2000 and 2010 give the origin 2000 and the relative epochs -10, 0 and 10. A single
// observation keeps its epoch as read, with epochOrigin equal to it. Call this once per reading: a
// second call would divide the mean again.
void FinishObservationSet(ObservationSet& set) {
  if (set.obsCount <= 1) return;
  set.epochOrigin = set.epochOrigin / set.obsCount;
  const long stored = std::min<long>(set.obsCount, kMaxStored);
  for (long i = 1; i <= stored; ++i) set.obsEpoch[i] = set.obsEpoch[i] - set.epochOrigin;
}

// Finds the smallest k from 3 up for which the groups, a partial last one included, number at most
// kMaxStored. If kMaxStored were 10, 30 lines would give k = 3 with ten full groups; 31 lines
// would leave a remainder and need eleven, so k = 4 is taken, with seven full groups and one of
// three.
int ThinningGroupSize(long lineCount) {
  long k = 2;
  long q = 0;
  long r = 0;
  do {
    ++k;
    q = lineCount / k;
    r = lineCount - q * k;
  } while (!((r == 0 && q <= kMaxStored) || q + 1 <= kMaxStored));
  if (k > ObservationGroup::kCapacity) {
    StopRun(RunErrorCode::kRangeCheckError,
            std::to_string(lineCount) + " observation lines need groups of " +
                std::to_string(k) + " to be thinned to " + std::to_string(kMaxStored) +
                "; groups hold at most " + std::to_string(ObservationGroup::kCapacity) +
                " (at most " + std::to_string(kMaxObservationLines) + " lines)");
  }
  return static_cast<int>(k);
}

namespace {

// The reading of ThinObservations from an open file or text.
void ThinObservationLines(ObservationSet& set, TextReader& reader) {
  // Must come before the reset below, since obsCount still holds the line count of the first
  // reading.
  const int k = ThinningGroupSize(set.obsCount);
  set.obsCount = 0;
  set.epochOrigin = 0;
  ObservationGroup group;
  while (!reader.AtEndOfTokens()) {
    const Measurement m = ReadMeasurement(reader);
    // Raised before use because slots are numbered from 1.
    ++group.count;
    GroupedObservation& slot = group.slots[group.count];
    slot.epoch = m.epoch;
    slot.theta = m.theta;
    slot.rho = m.rho;
    slot.ref = m.ref;
    slot.x = RhoCosTheta(m);
    slot.y = RhoSinTheta(m);
    if (group.count == k) {
      KeepRepresentative(set, group);
      group.count = 0;
    }
  }
  reader.Close();
  // The shorter last group also yields an observation; ThinningGroupSize has counted it as the q +
  // 1st group.
  if (group.count > 0) KeepRepresentative(set, group);
}

}  // namespace

void ThinObservations(ObservationSet& set, const std::string& path) {
  TextReader reader = ObservationFileReader(TextReader(path, LineEnds::kCarriageReturn));
  ThinObservationLines(set, reader);
}

void ThinObservations(ObservationSet& set, const ObservationText& text) {
  TextReader reader = ObservationFileReader(
      TextReader::FromBytes(text.name, text.bytes, LineEnds::kCarriageReturn));
  ThinObservationLines(set, reader);
}

// Appends to the set the observation nearest to the point (median x, median y) and returns its
// slot number. The medians are taken separately, so that point need not be an observation itself:
// for (1, 5), (2, 1) and (9, 2) it is (2, 2), the distances are about 3.16, 1 and 7, and slot 2 is
// kept.
long KeepRepresentative(ObservationSet& set, const ObservationGroup& group) {
  const long m = group.count;
  if (m < 1 || m > ObservationGroup::kCapacity) {
    StopRun(RunErrorCode::kRangeCheckError,
            "thinning group of " + std::to_string(m) + " observations outside 1 ... " +
                std::to_string(ObservationGroup::kCapacity));
  }
  // Sorted copies; the group itself keeps file order.
  std::array<Extended, ObservationGroup::kCapacity> xs{};
  std::array<Extended, ObservationGroup::kCapacity> ys{};
  for (long j = 1; j <= m; ++j) {
    xs[static_cast<std::size_t>(j - 1)] = group.slots[j].x;
    ys[static_cast<std::size_t>(j - 1)] = group.slots[j].y;
  }
  std::sort(xs.begin(), xs.begin() + m);
  std::sort(ys.begin(), ys.begin() + m);
  // Element i (from 1) of a sorted copy.
  auto at = [](const std::array<Extended, ObservationGroup::kCapacity>& a, long i) {
    return a[static_cast<std::size_t>(i - 1)];
  };
  Extended medianX = 0;
  Extended medianY = 0;
  // For m = 4 the median is the mean of elements 2 and 3, for m = 5 it is element 3. In a group of
  // two both lie equally far from the midpoint, so apart from rounding the first is kept.
  if (m % 2 == 0) {
    medianX = (at(xs, m / 2) + at(xs, m / 2 + 1)) / 2;
    medianY = (at(ys, m / 2) + at(ys, m / 2 + 1)) / 2;
  } else {
    medianX = at(xs, m / 2 + 1);
    medianY = at(ys, m / 2 + 1);
  }

  // Only a strictly smaller distance replaces the best, so the first of
  // equally near observations wins. Starting from slot 1 (rather than from a
  // large sentinel) always yields a representative, even for distances
  // beyond any sentinel.
  auto distance = [&](const GroupedObservation& o) {
    const Extended dx = o.x - medianX;
    const Extended dy = o.y - medianY;
    return std::sqrt(dx * dx + dy * dy);
  };
  long best = 1;
  Extended bestDistance = distance(group.slots[1]);
  for (long j = 2; j <= m; ++j) {
    const Extended d = distance(group.slots[j]);
    if (d < bestDistance) {
      bestDistance = d;
      best = j;
    }
  }

  const GroupedObservation& chosen = group.slots[best];
  ++set.obsCount;
  const long i = set.obsCount;
  set.obsEpoch[i] = chosen.epoch;
  set.obsTheta[i] = chosen.theta;
  set.obsRho[i] = chosen.rho;
  set.obsRef[i] = chosen.ref;
  set.obsRhoSinTheta[i] = chosen.y;
  set.obsRhoCosTheta[i] = chosen.x;
  // Sums the kept epochs only, so the later mean is that of the thinned set.
  set.epochOrigin = set.epochOrigin + chosen.epoch;
  return best;
}
