/*
 * Reads a pair's optional description, lines of "key = value", into a PairInfo. ReadPairInfo
 * checks the file's size and hands its bytes to ParsePairInfo, which goes through the lines and
 * picks a check for each value by its key. The parsers of coordinates and parallax return nothing
 * for bad text, so they also serve callers without a file; thin wrappers turn that into a stop
 * that names file and line. The first bad line ends the run, so a caller never gets a half-read
 * description.
 */
#include "pair/pair_info.hpp"

#include <sys/stat.h>

#include <map>
#include <vector>

#include "text/output_text.hpp"
#include "text/shown_text.hpp"
#include "text/text_lines.hpp"
#include "text/utf8_text.hpp"
#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"
#include "platform/text_reader.hpp"

namespace {

constexpr std::size_t kLongestDiscoverer = 14;
constexpr std::size_t kLongestReference = 8;

// The failure of one line: the message names file, line and problem.
class LineFault {
 public:
  // The file name is kept by reference, so the string must outlive this object; ParsePairInfo
  // makes one per line from its own parameter.
  LineFault(const std::string& file, long line) : file_(file), line_(line) {}
  // Being noreturn, it lets functions such as RightAscension end in a call of Fail without
  // returning a value.
  [[noreturn]] void Fail(const std::string& problem) const {
    StopOnDataLine(file_, line_, problem);
  }

 private:
  const std::string& file_;
  long line_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  // Without this return, a text of blanks only would pass npos to substr, which throws.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Words separated by blanks or tabs.
std::vector<std::string_view> Words(std::string_view s) {
  // The words are views into the text of `s`, which must stay alive and unchanged while they are
  // used.
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (true) {
    pos = s.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) return words;
    // The last word has no blank after it; the search then gives npos, which min turns into the
    // end of the text.
    const std::size_t end = std::min(s.find_first_of(" \t", pos), s.size());
    words.push_back(s.substr(pos, end - pos));
    pos = end;
  }
}

// Text (of a line known to be UTF-8): no control character, nothing that
// OutputText would change, and at most `longest` characters.
std::string TextValue(std::string_view value, std::size_t longest, const char* what,
                      const LineFault& fault) {
  // Where char is signed, the bytes of a multi-byte character are negative; without the cast they
  // would count as control characters.
  for (char c : value)
    if (static_cast<unsigned char>(c) < 32 || c == 127)
      fault.Fail("the value holds a control character");
  if (OutputText(value) != value)
    fault.Fail("the value holds a control character (U+0080 ... U+009F) or a noncharacter "
               "(U+FFFE, U+FFFF): " + ShownText(value));
  // The limit counts characters, not bytes, so accented letters do not shorten the text allowed.
  if (const std::size_t n = CharacterCount(value); n > longest)
    fault.Fail(std::string(what) + " is at most " + std::to_string(longest) + " characters, not " +
               std::to_string(n));
  return std::string(value);
}

std::string WdsValue(std::string_view v, const LineFault& fault) {
  if (!IsWdsDesignation(v))
    fault.Fail("a WDS designation is 5 digits, a sign and 4 digits (\"19464+3344\"), not " +
               ShownText(v));
  return std::string(v);
}

std::string AsciiField(std::string_view v, std::size_t longest, bool blanksAllowed,
                       const char* what, const LineFault& fault) {
  // The size in bytes is also the number of characters here, because only ASCII passes.
  bool ok = !v.empty() && v.size() <= longest && IsPrintableAscii(v);
  if (ok && !blanksAllowed && v.find(' ') != std::string_view::npos) ok = false;
  if (!ok) {
    fault.Fail(std::string(what) + " is 1 to " + std::to_string(longest) +
               " printable ASCII characters" + (blanksAllowed ? "" : " without blanks") + ", not " +
               ShownText(v));
  }
  return std::string(v);
}

long CatalogueNumber(std::string_view v, std::size_t digits, const char* what,
                     const LineFault& fault) {
  long n = 0;
  bool ok = !v.empty() && v.size() <= digits;
  // Signs, points and blanks are refused here, before the conversion. With the limit on digits, at
  // most 6 for the keys below, the number fits a long; zero is refused after it.
  for (char c : v) ok = ok && IsDigit(c);
  if (ok) ok = ParseDecimalInteger(v, &n) && n > 0;
  if (!ok)
    fault.Fail(std::string(what) + " number is a positive integer of at most " +
               std::to_string(digits) + " digits, not " + ShownText(v));
  return n;
}

// An unsigned decimal number: digits with an optional fraction, no sign and
// no exponent (the parts of a sexagesimal angle, a decimal angle).
bool PlainNumber(std::string_view s, Extended* value) {
  if (s.empty()) return false;
  // Keeps signs and exponents from ParseDecimalReal, which is left to judge the points, as in
  // "1.2.3".
  for (char c : s)
    if (!IsDigit(c) && c != '.') return false;
  return ParseDecimalReal(s, value);
}

// Whole units of a sexagesimal angle: 1 or 2 digits.
bool WholeUnits(std::string_view s, Extended* value) {
  // The second character is looked at only when there is one. A point is refused, so only the
  // seconds may have a fraction.
  return !s.empty() && s.size() <= 2 && IsDigit(s[0]) && (s.size() == 1 || IsDigit(s[1])) &&
         PlainNumber(s, value);
}

// Splits "aa bb cc", "aa:bb:cc" or, with letters, "aaXbbYcc[Z]" into three
// parts; false for anything else.
bool SexagesimalParts(std::string_view v, const char* letters, std::string_view parts[3]) {
  const std::vector<std::string_view> words = Words(v);
  // Three words are taken as they are, whatever they hold: "12h 30m 15s" is split here, but
  // Sexagesimal then refuses "12h" as whole units.
  if (words.size() == 3) {
    for (int k = 0; k < 3; ++k) parts[k] = words[static_cast<std::size_t>(k)];
    return true;
  }
  if (words.size() != 1) return false;
  // Colons are tried first, then the letters, if the caller gives any. With "hms", "12h30m15s" is
  // cut at the h and the m into "12", "30" and "15s", and the closing s is dropped below.
  for (const char* separators : {"::", letters}) {
    if (separators == nullptr) continue;
    const std::size_t first = v.find(separators[0]);
    const std::size_t second =
        first == std::string_view::npos ? std::string_view::npos : v.find(separators[1], first + 1);
    if (second == std::string_view::npos) continue;
    parts[0] = v.substr(0, first);
    parts[1] = v.substr(first + 1, second - first - 1);
    parts[2] = v.substr(second + 1);
    // Compares the pointers, not the characters: it tells whether this is the pass with the
    // letters. The closing letter is optional.
    if (separators == letters && !parts[2].empty() && parts[2].back() == letters[2])
      parts[2].remove_suffix(1);
    return true;
  }
  return false;
}

// Degrees (or hours) from whole units, minutes and seconds, each checked.
bool Sexagesimal(const std::string_view parts[3], Extended* value) {
  Extended units = 0;
  Extended minutes = 0;
  Extended seconds = 0;
  if (!WholeUnits(parts[0], &units) || !WholeUnits(parts[1], &minutes) ||
      !PlainNumber(parts[2], &seconds))
    return false;
  // Exactly 60 is refused as well. The whole units have no limit here beyond their two digits;
  // callers check the range. 12:30:36 gives 12 + 0.5 + 0.01 = 12.51.
  if (minutes >= 60 || seconds >= 60) return false;
  *value = units + minutes / 60 + seconds / 3600;
  return true;
}

Extended RightAscension(std::string_view v, const LineFault& fault) {
  if (const std::optional<Extended> degrees = ParseRightAscension(v)) return *degrees;
  fault.Fail(kRightAscensionForms + std::string(", not ") + ShownText(v));
}

Extended Declination(std::string_view v, const LineFault& fault) {
  if (const std::optional<Extended> degrees = ParseDeclination(v)) return *degrees;
  fault.Fail(kDeclinationForms + std::string(", not ") + ShownText(v));
}

Parallax ParallaxValue(std::string_view v, const LineFault& fault) {
  const std::optional<Parallax> p = ParseParallax(v);
  if (!p) fault.Fail(std::string(kParallaxForm) + ", not " + ShownText(v));
  return *p;
}

}  // namespace

std::optional<Parallax> ParseParallax(std::string_view text) {
  // The error's sign may stand apart from the numbers or between them.
  std::string spaced;
  // Sets blanks around "+-" and around the two-byte UTF-8 plus-minus sign, so that both spellings
  // become a word of their own: "51.2+-0.4 mas" becomes "51.2 +- 0.4 mas". The extra step of k
  // passes the second byte of the sign.
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text.substr(k, 2) == "+-" || text.substr(k, 2) == "\xC2\xB1") {
      spaced += " +- ";
      ++k;
    } else {
      spaced += text[k];
    }
  }
  // The words point into `spaced`, which must not change from here on.
  std::vector<std::string_view> words = Words(spaced);
  // The unit may be left out, and is dropped only when it stands as a separate last word.
  if (!words.empty() && words.back() == "mas") words.pop_back();
  Parallax p;
  Extended error = 0;
  bool ok = false;
  if (words.size() == 1) {
    ok = ParseDecimalReal(words[0], &p.value);
  } else if (words.size() == 3 && words[1] == "+-") {
    ok = ParseDecimalReal(words[0], &p.value) && ParseDecimalReal(words[2], &error);
    p.error = error;
  }
  // The ranges are written as negated conditions so that a NaN, for which every comparison is
  // false, is refused too. Both ends of each range are allowed, and an error of 0 passes.
  if (!ok || !(p.value >= kSmallestParallax && p.value <= kLargestParallax) ||
      !(error >= 0 && error <= kLargestParallax))
    return std::nullopt;
  return p;
}

bool IsWdsDesignation(std::string_view v) {
  // The length is tested first, so that reading the sign at index 5 stays within the text. Only
  // the form is checked, not whether the digits make a possible position.
  if (v.size() != 10 || (v[5] != '+' && v[5] != '-')) return false;
  for (std::size_t k = 0; k < v.size(); ++k)
    if (k != 5 && !IsDigit(v[k])) return false;
  return true;
}

std::optional<Extended> ParseRightAscension(std::string_view v) {
  std::string_view parts[3];
  Extended hours = 0;
  Extended degrees = 0;
  if (SexagesimalParts(v, "hms", parts)) {
    // An hour is 15 degrees, so 12:30:00 gives 12.5 * 15 = 187.5. A text that splits into three
    // parts but fails here is not tried again as decimal degrees.
    if (Sexagesimal(parts, &hours) && hours < 24) return hours * 15;
  } else if (PlainNumber(v, &degrees) && degrees < 360) {
    return degrees;
  }
  return std::nullopt;
}

std::optional<Extended> ParseDeclination(std::string_view v) {
  std::string_view rest = v;
  Extended sign = 1;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    // The sign is taken off first and applied at the end. If it were read with the whole degrees,
    // "-00 30 00" would lose it, as -0 equals 0; this way the result is -0.5.
    if (rest[0] == '-') sign = -1;
    rest.remove_prefix(1);
  }
  std::string_view parts[3];
  Extended degrees = 0;
  // Without letters, only blanks and colons separate the parts of a declination.
  const bool ok = SexagesimalParts(rest, nullptr, parts) ? Sexagesimal(parts, &degrees)
                                                         : PlainNumber(rest, &degrees);
  // The limit is tested on the size without the sign, so it holds for both hemispheres; 90 itself
  // is allowed.
  if (!ok || degrees > 90) return std::nullopt;
  return sign * degrees;
}

namespace {

// NAME of a key "start_NAME" or "published_NAME" (after `prefix`), when it
// is one of the orbital parameters.
bool IsOrbitParameterKey(std::string_view key, std::string_view prefix) {
  // This test also protects the substr below, which would throw for a key shorter than the prefix.
  if (key.substr(0, prefix.size()) != prefix) return false;
  for (const char* name : kPairOrbitParameterNames)
    if (key.substr(prefix.size()) == name) return true;
  return false;
}

Extended NumberValue(std::string_view key, std::string_view v, const LineFault& fault) {
  Extended x = 0;
  if (!ParseDecimalReal(v, &x)) {
    // Appended piece by piece: GCC 12 warns falsely on a sum of strings here.
    std::string problem = "\"";
    problem.append(key).append("\" is a decimal number, not ").append(ShownText(v));
    fault.Fail(problem);
  }
  return x;
}

// Two decimal numbers separated by blanks (a value for each component).
std::array<Extended, 2> NumberPair(std::string_view key, std::string_view v,
                                   const LineFault& fault) {
  const std::vector<std::string_view> words = Words(v);
  std::array<Extended, 2> pair{};
  // The number of words is tested first, so that words[0] and words[1] exist when they are read.
  if (words.size() != 2 || !ParseDecimalReal(words[0], &pair[0]) ||
      !ParseDecimalReal(words[1], &pair[1])) {
    std::string problem = "\"";
    problem.append(key)
        .append("\" is two decimal numbers, one for each component (\"5.2 6.1\"), not ")
        .append(ShownText(v));
    fault.Fail(problem);
  }
  return pair;
}

}  // namespace

PairInfo ParsePairInfo(const std::string& name, std::string_view bytes) {
  PairInfo info;
  info.path = name;
  info.present = true;
  // The mark is valid UTF-8 and would pass the line check, then end up as part of the first line's
  // key.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    StopRun(RunErrorCode::kDataError, name +
                                          " starts with a UTF-8 byte-order mark (bytes EF BB "
                                          "BF); save it as plain text without one");
  }
  // The line on which each key was first given. The comparator std::less<> lets find take a
  // string_view without building a string.
  std::map<std::string, long, std::less<>> seen;
  long lineNumber = 0;
  for (const std::string_view line : TextLines(bytes)) {
    ++lineNumber;
    const LineFault fault(name, lineNumber);
    // Comes before comments are skipped, so they must be UTF-8 as well; TextValue relies on this
    // check.
    if (!IsUtf8(line)) fault.Fail("bytes that are not UTF-8 text");
    const std::string_view content = Trimmed(line);
    // A "#" starts a comment only at the beginning of a line; in "name = A # B" it belongs to the
    // value.
    if (content.empty() || content[0] == '#') continue;
    // The first "=" divides the line, so a value may hold more of them.
    const std::size_t eq = content.find('=');
    if (eq == std::string_view::npos)
      fault.Fail("expected \"key = value\", found " + ShownText(content));
    const std::string_view key = Trimmed(content.substr(0, eq));
    const std::string_view value = Trimmed(content.substr(eq + 1));
    // Tested before the value is looked at, so a repeated key is reported as such even when its
    // new value is bad.
    if (const auto previous = seen.find(key); previous != seen.end())
      fault.Fail(ShownText(key) + " is given again (first on line " +
                 std::to_string(previous->second) + ")");
    if (value.empty()) fault.Fail(ShownText(key) + " has no value");
    if (key == "name") {
      info.name = TextValue(value, kLongestName, "a name", fault);
    } else if (key == "wds") {
      info.wds = WdsValue(value, fault);
    } else if (key == "discoverer") {
      info.discoverer =
          AsciiField(value, kLongestDiscoverer, true, "a discoverer designation", fault);
    } else if (key == "ads") {
      info.ads = CatalogueNumber(value, 5, "an ADS", fault);
    } else if (key == "hd") {
      info.hd = CatalogueNumber(value, 6, "an HD", fault);
    } else if (key == "hip") {
      info.hip = CatalogueNumber(value, 6, "a HIP", fault);
    } else if (key == "ra") {
      info.raDegrees = RightAscension(value, fault);
    } else if (key == "dec") {
      info.decDegrees = Declination(value, fault);
    } else if (key == "parallax") {
      info.parallax = ParallaxValue(value, fault);
    } else if (key == "reference") {
      info.reference = AsciiField(value, kLongestReference, false, "a reference code", fault);
    } else if (key == "source") {
      info.source = TextValue(value, kLongestSourceName, "a source", fault);
    } else if (IsOrbitParameterKey(key, "start_")) {
      // 6 is the length of "start_", so "start_P" is stored under "P"; the 10 below is the length
      // of "published_".
      info.startValues[std::string(key.substr(6))] = NumberValue(key, value, fault);
    } else if (IsOrbitParameterKey(key, "published_")) {
      info.publishedValues[std::string(key.substr(10))] = NumberValue(key, value, fault);
    } else if (key == "magnitudes") {
      info.magnitudes = NumberPair(key, value, fault);
    } else if (key == "bolometric_corrections") {
      info.bolometricCorrections = NumberPair(key, value, fault);
    } else {
      // The message lists the known keys by hand; a key added above, or a name added to
      // kPairOrbitParameterNames, has to be added here too.
      fault.Fail("unknown key " + ShownText(key) +
                 " (known: name, wds, discoverer, ads, hd, hip, ra, dec, parallax, reference, "
                 "source, start_NAME, published_NAME with NAME one of P, T, e, a, i, Node, "
                 "omega, K1, K2, V0, magnitudes, bolometric_corrections)");
    }
    seen.emplace(std::string(key), lineNumber);
  }
  return info;
}

PairInfo ReadPairInfo(const PairFolder& folder) {
  const std::string path = folder.PathOf(kPairInfoFileName);
  // Refused before it is read: a file far beyond what its keys can hold
  // would take memory for nothing.
  if (const std::optional<ByteReader> file = ByteReader::OpenIfExists(path)) {
    struct stat facts {};
    // When the size cannot be found out, reading goes on without this check. A file of exactly
    // kLargestPairInfo bytes is accepted.
    if (fstat(file->descriptor(), &facts) == 0 && facts.st_size > kLargestPairInfo)
      StopRun(RunErrorCode::kDataError,
              path + " holds " + std::to_string(facts.st_size) +
                  " bytes; a pair.txt holds at most " + std::to_string(kLargestPairInfo));
  }
  const std::optional<std::string> bytes = ReadAllBytesIfExists(path);
  // A missing file is no error: the caller gets a PairInfo with only its path filled in, and
  // `present` is not set as ParsePairInfo sets it.
  if (!bytes) {
    PairInfo none;
    none.path = path;
    return none;
  }
  return ParsePairInfo(path, *bytes);
}
