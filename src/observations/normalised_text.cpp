#include "observations/normalised_text.hpp"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kCommentMark = '#';
// Bytes gathered before they are handed on in one run.
constexpr std::size_t kRunLength = 1 << 16;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLineEnd(int c) { return c == kCarriageReturn || c == kLineFeed; }

// Collects bytes and hands them on in runs of about kRunLength.
class RunWriter {
 public:
  explicit RunWriter(const ByteRuns& write) : write_(write) { run_.reserve(kRunLength); }
  void Put(char c) {
    run_.push_back(c);
    if (run_.size() >= kRunLength) Flush();
  }
  void Append(std::string_view bytes) {
    run_.append(bytes);
    if (run_.size() >= kRunLength) Flush();
  }
  void Flush() {
    if (!run_.empty()) write_(run_);
    run_.clear();
  }

 private:
  const ByteRuns& write_;
  std::string run_;
};

}  // namespace

ObservationCut ScanObservationBytes(ByteReader& in) {
  ObservationCut cut;
  std::int64_t count = 0;
  bool onLastDigitLine = false;
  for (int ch = in.Get(); ch >= 0; ch = in.Get()) {
    ++count;
    if (IsDigit(ch)) {
      onLastDigitLine = true;
      cut.keptPrefix = count;
    } else if (IsLineEnd(ch)) {
      onLastDigitLine = false;
    } else if (ch > 32 && onLastDigitLine) {
      // A reference code or remark after the last number of the file.
      cut.keptPrefix = count;
    }
  }
  return cut;
}

void WriteKeptObservationBytes(ByteReader& in, const ObservationCut& cut, const ByteRuns& write) {
  in.Rewind();
  RunWriter out(write);
  std::int64_t count = 0;
  while (count < cut.keptPrefix) {
    const int ch = in.Get();
    if (ch < 0) break;
    out.Put(static_cast<char>(ch));
    ++count;
  }
  bool keptAny = count > 0;

  // After the prefix only comment lines stay. The rest of the last digit's
  // line holds nothing but blanks.
  enum class Line { kLeadingBlanks, kComment, kDropped };
  Line line = cut.keptPrefix == 0 ? Line::kLeadingBlanks : Line::kDropped;
  std::string blanks;  // leading blanks, or blanks inside a comment not yet written
  for (int ch = in.Get(); ch >= 0; ch = in.Get()) {
    if (IsLineEnd(ch)) {
      line = Line::kLeadingBlanks;
      blanks.clear();
      continue;
    }
    switch (line) {
      case Line::kLeadingBlanks:
        if (ch <= 32) {
          blanks.push_back(static_cast<char>(ch));
        } else if (ch == kCommentMark) {
          if (keptAny) out.Append("\r\n");
          out.Append(blanks);
          out.Put(kCommentMark);
          blanks.clear();
          keptAny = true;
          line = Line::kComment;
        } else {
          line = Line::kDropped;
        }
        break;
      case Line::kComment:
        // Blanks are written only when more of the comment follows them, so
        // that the comment loses its trailing blanks.
        if (ch <= 32) {
          blanks.push_back(static_cast<char>(ch));
        } else {
          out.Append(blanks);
          blanks.clear();
          out.Put(static_cast<char>(ch));
        }
        break;
      case Line::kDropped:
        break;
    }
  }
  // A line appended to the file later starts on a line of its own.
  if (keptAny) out.Append("\r\n");
  out.Flush();
}

void WriteRepairedLineEnds(ByteReader& in, const ByteRuns& write) {
  RunWriter out(write);
  int previous = ' ';
  bool first = true;
  for (int ch = in.Get(); ch >= 0; ch = in.Get()) {
    if (!first && ch == kLineFeed && previous != kCarriageReturn) out.Put(kCarriageReturn);
    out.Put(static_cast<char>(ch));
    previous = ch;
    first = false;
  }
  out.Flush();
}

std::string NormaliseObservationText(std::string_view bytes) {
  ByteReader in = ByteReader::FromBytes("observation text", std::string(bytes));
  const ObservationCut cut = ScanObservationBytes(in);
  std::string kept;
  WriteKeptObservationBytes(in, cut, [&](std::string_view run) { kept.append(run); });
  ByteReader keptBytes = ByteReader::FromBytes("observation text", std::move(kept));
  std::string text;
  WriteRepairedLineEnds(keptBytes, [&](std::string_view run) { text.append(run); });
  return text;
}
