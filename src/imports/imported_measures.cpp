/*
 * Turns the texts of one measure line into a checked measure, and holds the stops that end an
 * import whose measures cannot be used. Each measure keeps its texts beside their numeric values:
 * the values serve the checks, the texts go on to the output. The limit on used measures is tested
 * before each one is added, whereas the tests for milliarcseconds and for an empty result look at
 * the finished list. Every failure ends in a message that names the source.
 */
#include "imports/imported_measures.hpp"

#include "check/input_check.hpp"
#include "text/shown_text.hpp"
#include "observations/observation_reader.hpp"
#include "platform/number_format.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

// Returns only for a text that parses; otherwise the stop ends the run, so the initial 0 never
// passes for a measured value.
Extended NumberOf(const std::string& file, long line, const std::string& text, const char* what) {
  Extended value = 0;
  if (!ParseDecimalReal(text, &value))
    StopOnDataLine(file, line, std::string(what) + " " + ShownText(text) + " is not a number");
  return value;
}

}  // namespace

// The three texts come by value, so that they can be moved into the measure once no message needs
// them.
ImportedMeasure MakeImportedMeasure(const std::string& file, long line, std::string epoch,
                                    std::string theta, std::string rho,
                                    const std::string& layoutHint) {
  ImportedMeasure m;
  m.line = line;
  m.epochValue = NumberOf(file, line, epoch, "the epoch");
  m.thetaValue = NumberOf(file, line, theta, "theta");
  m.rhoValue = NumberOf(file, line, rho, "rho");
  // A value outside these limits is no measure of its kind: most likely a
  // column taken for another (a separation read as the position angle, a
  // Julian date as the epoch), which an orbit fit would not reveal.
  if (!(m.epochValue >= kEarliestImportedEpoch && m.epochValue <= kLatestImportedEpoch))
    StopOnDataLine(file, line,
               "the epoch " + epoch + " is no decimal year in " +
                   FormatFixed(kEarliestImportedEpoch, 0, 0) + " ... " +
                   FormatFixed(kLatestImportedEpoch, 0, 0) + "; " + layoutHint);
  // Written as a negated range so that a NaN, for which every comparison is false, is refused as
  // well. Both ends are allowed: 0 and 360 pass.
  if (!(m.thetaValue >= 0 && m.thetaValue <= 360))
    StopOnDataLine(file, line, "theta " + theta + " is outside [0, 360] degrees; " + layoutHint);
  if (!(m.rhoValue > 0))
    StopOnDataLine(file, line,
               "rho " + rho +
                   " is not above 0 (a measure without a separation leaves its field empty); " +
                   layoutHint);
  // A plain comparison is enough here, as the test above has already stopped a NaN.
  if (m.rhoValue > kLargestMeasureValue)
    StopOnDataLine(file, line,
                   "rho " + rho + " is beyond " + FormatFixed(kLargestMeasureValue, 0, 0) +
                       " arcsec, more than orbit reads; " + layoutHint);
  // Moved only now, because the messages above still quote the parameters.
  m.epoch = std::move(epoch);
  m.theta = std::move(theta);
  m.rho = std::move(rho);
  return m;
}

// One separation at or below the limit is enough to accept the file's unit, so the loop returns at
// the first it meets. The early return for an empty list is also what makes front() valid.
void StopOnMilliarcseconds(const MeasureImport& measures, bool widePair) {
  if (widePair || measures.used.empty()) return;
  const ImportedMeasure* closest = &measures.used.front();
  for (const ImportedMeasure& m : measures.used) {
    if (!(m.rhoValue > kLargestPlausibleSeparation)) return;
    // The smallest separation is tracked for the message alone; of equal ones the first in the
    // file is named.
    if (m.rhoValue < closest->rhoValue) closest = &m;
  }
  StopRun(RunErrorCode::kDataError,
          measures.source + ": every separation exceeds " +
              FormatFixed(kLargestPlausibleSeparation, 0, 0) + " arcsec (the smallest is " +
              closest->rho + ", line " + std::to_string(closest->line) +
              "): the file is likely in milliarcseconds, where arcseconds are expected, or "
              "its theta and rho are exchanged; mend it, or import with --wide-pair if the "
              "pair is that wide");
}

void StopUnlessMeasuresUsed(const MeasureImport& measures) {
  if (!measures.used.empty()) return;
  StopRun(RunErrorCode::kDataError,
          measures.source + ": none of its " + std::to_string(measures.linesRead) +
              " measure lines is left to be used, so there is no input.txt to write");
}

// Relies on being called before the measure is added: with kMaxObservationLines - 1 measures held,
// one more may still enter, and with kMaxObservationLines held the next one stops the import. The
// line given is therefore that of the first measure too many.
void StopBeyondWhatARunReads(const MeasureImport& measures, long line) {
  if (static_cast<long>(measures.used.size()) < kMaxObservationLines) return;
  StopRun(RunErrorCode::kRangeCheckError,
          measures.source + " holds more than " + std::to_string(kMaxObservationLines) +
              " observations (observation " + std::to_string(kMaxObservationLines + 1) +
              " starts on line " + std::to_string(line) + "); at most " +
              std::to_string(kMaxObservationLines) + " can be thinned to " +
              std::to_string(kMaxStored));
}

// Makes no test itself: the caller counts the lines, skipped ones included, and calls this for the
// first beyond the limit.
void StopOnTooManyImportedLines(const std::string& file, long line) {
  StopOnDataLine(file, line,
                 "more than " + std::to_string(kMostImportedLines) +
                     " measure lines, where a pair's input.txt takes at most " +
                     std::to_string(kMaxObservationLines));
}
