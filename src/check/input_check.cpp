/*
 * Goes through a pair's observation text and reports what would stop a run or make its result
 * doubtful. CheckPairInput scans the text, checks each measure and then the complete measures as a
 * set, and lets NoteRun prepare the measures and weights only when it has found nothing that stops
 * a run. The Findings object gathers the messages in three lists, which Result joins in a fixed
 * order. The velocity findings are appended after that, so their warnings are counted separately.
 */
#include "check/input_check.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>

#include "check/velocity_check.hpp"
#include "check/weight_notes.hpp"
#include "check/control_bytes.hpp"
#include "pair/observation_scan.hpp"
#include "pair/weights_in_effect.hpp"
#include "pair/pair_measures.hpp"
#include "text/shown_text.hpp"
#include "observations/byte_order_mark.hpp"
#include "observations/observation_reader.hpp"
#include "observations/reference_code.hpp"
#include "platform/byte_file.hpp"
#include "platform/number_format.hpp"

namespace {

// Indexed like the numbers of a ScannedMeasure, so the order has to stay epoch, theta, rho.
const char* const kNumberNames[] = {"the epoch", "theta", "rho"};

std::string Plural(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A number the reader takes: of its grammar and within the bound of a
// measure.
bool Usable(const ScannedNumber& n) {
  return n.valid && std::fabs(n.value) <= kLargestMeasureValue;
}

// Decides which measures reach CheckDuplicates and CheckWholeSet; both read all three values
// without testing them again.
bool Complete(const ScannedMeasure& m) {
  return m.found == 3 && Usable(m.numbers[0]) && Usable(m.numbers[1]) && Usable(m.numbers[2]);
}


bool Exists(const std::string& path) { return ByteReader::OpenIfExists(path).has_value(); }

// Collects the findings in their order.
class Findings {
 public:
  void LineWarning(const std::string& file, long line, std::string text) {
    lineWarnings_.push_back({FindingLevel::kWarning, file, line, std::move(text)});
  }
  void FileWarning(const std::string& file, std::string text) {
    fileWarnings_.push_back({FindingLevel::kWarning, file, 0, std::move(text)});
  }
  void Note(const std::string& file, std::string text, long line = 0) {
    notes_.push_back({FindingLevel::kNote, file, line, std::move(text)});
  }

  InputCheck Result(long measures) {
    // Line warnings arrive out of order: those of control bytes for the whole text come before
    // those of the first measure, and duplicates come after the last one. The sort is stable, so
    // warnings of the same line keep the order in which they were added.
    std::stable_sort(lineWarnings_.begin(), lineWarnings_.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
    InputCheck check;
    check.measures = measures;
    for (auto* part : {&lineWarnings_, &fileWarnings_, &notes_})
      check.findings.insert(check.findings.end(), part->begin(), part->end());
    // Notes do not count. Warnings about velocities are not here yet; CheckPairInput adds them to
    // this number itself.
    check.warnings = static_cast<long>(lineWarnings_.size() + fileWarnings_.size());
    return check;
  }

 private:
  std::vector<CheckFinding> lineWarnings_;
  std::vector<CheckFinding> fileWarnings_;
  std::vector<CheckFinding> notes_;
};

// "theta and rho": the names of numbers from ... to - 1 of a measure.
std::string NumberNames(int from, int to) {
  std::string names;
  for (int k = from; k < to; ++k) {
    // The last name is joined with "and", the others with commas: 0 to 3 gives "the epoch, theta
    // and rho", 2 to 3 just "rho".
    if (k > from) names += k == to - 1 ? " and " : ", ";
    names += kNumberNames[k];
  }
  return names;
}

// "151.7 on line 2, 0.035 on line 2": numbers from ... to - 1 of a measure.
std::string NumbersWithLines(const ScannedMeasure& m, int from, int to) {
  std::string numbers;
  for (int k = from; k < to; ++k) {
    const ScannedNumber& n = m.numbers[static_cast<std::size_t>(k)];
    if (k > from) numbers += ", ";
    numbers += n.text + " on line " + std::to_string(n.line);
  }
  return numbers;
}

// A measure whose numbers do not all stand on its first line.
std::string ShortLineWarning(const ScannedMeasure& m) {
  int onFirst = 0;
  // Counts the leading numbers that share the line of the first. The test against found comes
  // first, so a number that was not found is never compared.
  while (onFirst < m.found &&
         m.numbers[static_cast<std::size_t>(onFirst)].line == m.numbers[0].line)
    ++onFirst;
  const std::string text = "only " + Plural(onFirst, "number", "numbers") + " on the line; ";
  if (m.found == 3) {
    return text + "the reader would take " + NumberNames(onFirst, 3) + " from the next " +
           (onFirst == 2 ? "number" : "numbers") + " (" + NumbersWithLines(m, onFirst, 3) +
           ") and skip the rest of line " + std::to_string(m.numbers[2].line);
  }
  // The file ends inside the measure. If it holds only an epoch, found and onFirst are both 1, so
  // this stays empty and the message goes straight to theta and rho reading as 0. If a theta
  // follows on a later line, found is 2 and theta is first named as taken from there.
  std::string taken;
  if (m.found > onFirst)
    taken = "take " + NumberNames(onFirst, m.found) + " from " +
            NumbersWithLines(m, onFirst, m.found) + ", then ";
  return text + "the reader would " + taken +
         "reach the end of the file, where a missing number reads as 0 (" +
         NumberNames(m.found, 3) + ")";
}

// Judges each number on its own, so an odd theta does not hide an odd rho. Unusable numbers are
// passed over, as CheckPairInput warns of them itself. The epoch limits are inclusive, while theta
// may be 0 but not 360. These warnings do not hold back the notes on the run, so nothing is
// returned.
void CheckValues(const std::string& file, const ScannedMeasure& m, Findings& findings) {
  const ScannedNumber& epoch = m.numbers[0];
  const ScannedNumber& theta = m.numbers[1];
  const ScannedNumber& rho = m.numbers[2];
  if (Usable(epoch) &&
      (epoch.value < kEarliestPlausibleEpoch || epoch.value > kLatestPlausibleEpoch))
    findings.LineWarning(
        file, epoch.line,
        "epoch " + epoch.text + " outside " + FormatFixed(kEarliestPlausibleEpoch, 0, 0) + " ... " +
            FormatFixed(kLatestPlausibleEpoch, 0, 0) + " (a decimal year is expected)");
  if (Usable(theta) && (theta.value < 0 || theta.value >= 360))
    findings.LineWarning(file, theta.line, "theta = " + theta.text + " outside [0, 360) degrees");
  if (Usable(rho) && !(rho.value > 0))
    findings.LineWarning(file, rho.line, "rho = " + rho.text + " is not above 0");
}

// A reference code that a run cannot compare with the weight tables'
// codes (a run stops on it): warned of, and false returned.
bool CheckCode(const std::string& file, const ScannedMeasure& m, Findings& findings) {
  const bool printable = std::all_of(m.code.begin(), m.code.end(), [](char c) {
    return static_cast<unsigned char>(c) > 32 && static_cast<unsigned char>(c) < 127;
  });
  // An empty code passes, since all_of is true for an empty range. A code that is both too long
  // and not printable is reported as not printable.
  if (m.code.size() <= kReferenceCodeWidth && printable) return true;
  findings.LineWarning(file, m.numbers[2].line,
                       "the reference code " + ShownText(m.code) + " after rho is " +
                           (printable ? "longer than " + std::to_string(kReferenceCodeWidth) +
                                            " characters"
                                      : "not printable ASCII") +
                           " (a run stops here; a remark after rho starts with \"#\")");
  return false;
}

// Warnings about the measures as a whole; `complete` are those with three
// valid numbers.
void CheckWholeSet(const std::string& file, const std::vector<const ScannedMeasure*>& complete,
                   Findings& findings) {
  if (complete.empty()) return;
  auto value = [](const ScannedMeasure* m, int k) {
    return m->numbers[static_cast<std::size_t>(k)].value;
  };
  // Each flag starts true and is cleared by the first measure that breaks it. Comparing with the
  // first measure is enough to show that all are equal.
  bool allWide = true;
  bool sameEpoch = true;
  bool samePosition = true;
  const ScannedMeasure* first = complete.front();
  const ScannedMeasure* closest = first;
  for (const ScannedMeasure* m : complete) {
    allWide = allWide && value(m, 2) > kLargestPlausibleSeparation;
    // Kept for the message on wide separations: with 35, 150 and 80 arcsec, all above 20, it
    // quotes 35.
    if (value(m, 2) < value(closest, 2)) closest = m;
    sameEpoch = sameEpoch && value(m, 0) == value(first, 0);
    samePosition = samePosition && value(m, 1) == value(first, 1) && value(m, 2) == value(first, 2);
  }
  if (allWide) {
    findings.FileWarning(file, "every separation exceeds " +
                                   FormatFixed(kLargestPlausibleSeparation, 0, 0) +
                                   " arcsec (the smallest is " + closest->numbers[2].text +
                                   "): likely milliarcseconds, where arcseconds are expected");
  }
  // A single measure always equals itself, so without this return it would be reported as having
  // the same epoch and position as all the others.
  if (complete.size() < 2) return;
  if (sameEpoch)
    findings.FileWarning(file, "all measures have the same epoch, " + first->numbers[0].text +
                                   ": no motion to fit an orbit to");
  if (samePosition)
    findings.FileWarning(file, "all measures have the same position (theta " +
                                   first->numbers[1].text + ", rho " + first->numbers[2].text +
                                   "): no motion to fit an orbit to");
}

void CheckDuplicates(const std::string& file, const std::vector<const ScannedMeasure*>& complete,
                     Findings& findings) {
  // The key is made of the parsed values, so 151.7 and 151.70 match, and the reference code plays
  // no part. The line stored first is kept, so a third copy also points to the first one and not
  // to the second.
  std::map<std::tuple<Extended, Extended, Extended>, long> firstLine;
  for (const ScannedMeasure* m : complete) {
    const auto key = std::make_tuple(m->numbers[0].value, m->numbers[1].value, m->numbers[2].value);
    const auto [at, inserted] = firstLine.emplace(key, m->numbers[0].line);
    if (!inserted)
      findings.LineWarning(
          file, m->numbers[0].line,
          "the same measure as line " + std::to_string(at->second) + " (a duplicate line?)");
  }
}

// Control bytes inside the lines, which a run reads as blanks.
void WarnOfControlBytes(const std::string& file, std::string_view body, long lastLine,
                        Findings& findings) {
  for (const LineControlBytes& l : ControlBytesInLines(body, lastLine))
    findings.LineWarning(file, l.line,
                         (l.count == 1 ? std::string("a control byte (")
                                       : std::to_string(l.count) + " control bytes (") +
                             l.shown + ") inside the line: a run reads it as a blank between numbers, so "
                             "one inside a number splits it in two");
}

// What a run says of a file of more measures than it reads (its own words).
std::string TooManyMeasuresWarning(long lineBeyond) {
  return "more than " + std::to_string(kMaxObservationLines) + " observations (observation " +
         std::to_string(kMaxObservationLines + 1) + " starts on line " +
         std::to_string(lineBeyond) + "); at most " + std::to_string(kMaxObservationLines) +
         " can be thinned to " + std::to_string(kMaxStored) + " (a run stops here)";
}

// What a run does with measures it can read: thinning and weights.
void NoteRun(const PairFolder& folder, const ObservationText& text, long count,
             Findings& findings) {
  const PairMeasures measures = PrepareMeasures(folder, text);
  // A reference into measures, which therefore has to live as long as the set is used. The set is
  // what remains after thinning, while count is the number before it.
  const ObservationSet& set = *measures.set;
  // A group size of 0 means that nothing was thinned. With no measures at all neither note is
  // added, because CheckPairInput has already warned of that.
  if (measures.preparation.groupSize > 0) {
    findings.Note(text.name, Plural(count, "measure", "measures") + ": more than " +
                                 std::to_string(kMaxStored) + ", so a run thins them to " +
                                 std::to_string(set.obsCount) + ", one for each group of " +
                                 std::to_string(measures.preparation.groupSize) +
                                 " consecutive lines (its measure nearest to the group's median)");
  } else if (count > 0) {
    findings.Note(text.name, Plural(count, "measure", "measures"));
  }

  const std::string classTable = folder.PathOf(kClassTableName);
  const std::string referenceTable = folder.PathOf(kReferenceTableName);
  // The weights are read only after two conditions hold: the preparation asks for weights, and the
  // class table exists. Each early return leaves a note that says why no weights are described.
  if (!measures.preparation.weighted) {
    findings.Note(classTable, "a run with fewer than 4 measures reads no weights");
    return;
  }
  if (!Exists(classTable)) {
    std::string note = "not found, so every measure has the weight 1";
    if (Exists(referenceTable)) note += " (" + referenceTable + " is read only beside it)";
    findings.Note(classTable, note);
    return;
  }
  for (CheckFinding& f : WeightFindings(ReadWeightsInEffect(folder, set), set, text.name)) {
    // A warning is entered as one of the whole file, without its line, and so is listed after the
    // line warnings; a note keeps its line.
    if (f.level == FindingLevel::kWarning)
      findings.FileWarning(f.file, std::move(f.text));
    else
      findings.Note(f.file, std::move(f.text), f.line);
  }
}

}  // namespace

InputCheck CheckPairInput(const PairFolder& folder) {
  const ObservationText text = ReadObservationText(folder);
  const std::string& file = text.name;
  Findings findings;

  const bool byteOrderMark = StartsWithByteOrderMark(text.bytes);
  // The mark is reported and then cut off, three bytes, so that the scan does not meet it in front
  // of the first number and the rest of the file is still checked.
  if (byteOrderMark) {
    findings.LineWarning(file, 1,
                         "the file starts with a UTF-8 byte-order mark (bytes EF BB BF); save it "
                         "as plain text without one (a run stops here)");
  }
  // Measures beyond what a run reads are not kept: the check's memory is
  // bounded by them, not by the file.
  const std::string_view body = std::string_view(text.bytes).substr(byteOrderMark ? 3 : 0);
  const BoundedObservationScan scan = ScanObservationText(body, kMaxObservationLines);
  const std::vector<ScannedMeasure>& measures = scan.measures;
  const long count = static_cast<long>(measures.size());
  // When there are too many measures, the search ends with the line on which the first one beyond
  // the limit starts. Otherwise lineBeyond is 0, and LONG_MAX lets it cover the whole text.
  WarnOfControlBytes(file, body, scan.lineBeyond > 0 ? scan.lineBeyond : LONG_MAX, findings);

  // Cleared by what stops a run: the mark, an unusable number, a bad reference code or too many
  // measures. A value that is merely implausible leaves it set, so the notes on thinning and
  // weights still follow.
  bool readable = !byteOrderMark;
  // Holds pointers into scan.measures, which must not be changed or moved while this list is in
  // use.
  std::vector<const ScannedMeasure*> complete;
  for (const ScannedMeasure& m : measures) {
    for (int k = 0; k < m.found; ++k) {
      const ScannedNumber& number = m.numbers[static_cast<std::size_t>(k)];
      if (Usable(number)) continue;
      readable = false;
      // The grammar is tested first, because only a valid number has a value that can be said to
      // exceed the bound.
      if (!number.valid) {
        findings.LineWarning(file, number.line,
                             ShownText(number.text, 40) + " is not a number (" + kNumberNames[k] +
                                 " is expected; a run stops here)");
      } else {
        findings.LineWarning(file, number.line,
                             std::string(kNumberNames[k]) + " " + number.text +
                                 " is beyond " + FormatFixed(kLargestMeasureValue, 0, 0) +
                                 " in magnitude, more than any measure (a run stops here)");
      }
    }
    // The second number lies between the other two in the text, so comparing the lines of the
    // first and third is enough.
    if (m.found < 3 || m.numbers[2].line != m.numbers[0].line)
      findings.LineWarning(file, m.numbers[0].line, ShortLineWarning(m));
    CheckValues(file, m, findings);
    if (!CheckCode(file, m, findings)) readable = false;
    if (Complete(m)) complete.push_back(&m);
  }
  CheckDuplicates(file, complete, findings);
  CheckWholeSet(file, complete, findings);

  // Too few measures do not clear readable, so NoteRun still gives their number and says that no
  // weights are read.
  if (count < kFewestObservationsForOrbit) {
    findings.FileWarning(file, (count == 0 ? std::string("no measures")
                                           : "only " + Plural(count, "measure", "measures")) +
                                   ": an orbit needs at least 4, and a run computes none");
  }
  if (scan.lineBeyond > 0) {
    readable = false;
    findings.LineWarning(file, scan.lineBeyond, TooManyMeasuresWarning(scan.lineBeyond));
  }
  if (readable) NoteRun(folder, text, count, findings);
  // Joined before the velocities are looked at, so the findings of that file stay together at the
  // end, behind the notes. The warning count is already set by then and has to be raised here for
  // each further warning.
  InputCheck check = findings.Result(count);
  if (const auto velocities = ReadVelocityFile(folder)) {
    for (CheckFinding& f : CheckVelocities(*velocities)) {
      if (f.level == FindingLevel::kWarning) ++check.warnings;
      check.findings.push_back(std::move(f));
    }
  }
  return check;
}
