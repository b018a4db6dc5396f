#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/byte_file.hpp"
#include "platform/extended.hpp"

// Which characters end a line of a text file.
enum class LineEnds {
  // Only a carriage return; a line feed directly after it belongs to the same
  // line end, a lone line feed is an ordinary character.
  kCarriageReturn,
  // A carriage return, a carriage return with a line feed, or a lone line feed.
  kAny,
};

// Parses a decimal real: optional sign, digits, optional fraction, optional
// exponent. "1." and ".5" are numbers (at least one digit before or after the
// point); "." , "1e" and "1e+" are not. Returns false for anything else and
// for a magnitude beyond the range of Extended. The value is correctly
// rounded.
bool ParseDecimalReal(std::string_view token, Extended* value);
// True when the token is a decimal real by the grammar of ParseDecimalReal,
// whatever its magnitude.
bool IsDecimalRealText(std::string_view token);
// Parses an integer: optional sign and digits, within the range of int32.
bool ParseDecimalInteger(std::string_view token, long* value);
// A token as a message shows it: its first 40 bytes, bytes outside printable
// ASCII as \xHH escapes, "..." when it is longer.
std::string ShownToken(std::string_view token);

// A text file read token by token, the way the observation file and the
// weight tables are read.
//   - Before a number, every character with a code up to 32 is skipped
//     (line ends included); the number ends at the next such character.
//   - A number sought at the end of the file reads as 0.
//   - A token that is not a number stops the run with the invalid numeric
//     format error, naming the token, the file and the line.
//   - With comment lines enabled, a line whose first byte above code 32 is
//     "#" is skipped whole wherever a token is sought; a "#" after another
//     token of its line is an ordinary byte.
class TextReader {
 public:
  TextReader(std::string path, LineEnds lineEnds);
  // Nothing when the file does not exist; other failures stop the run.
  static std::optional<TextReader> OpenIfExists(std::string path, LineEnds lineEnds);
  // Reads bytes held in memory as the text file `name` (used in messages).
  static TextReader FromBytes(std::string name, std::string bytes, LineEnds lineEnds);

  // Lines whose first byte above code 32 is "#" are skipped from now on.
  void EnableCommentLines() { commentLines_ = true; }

  bool AtEnd() { return bytes_.AtEnd(); }
  // True when no token is left: only separators (and comment lines) stand
  // before the end. Skips them, so line() is then the line of the next token.
  bool AtEndOfTokens() { return !SkipToToken(); }
  // True at the end of the file or when the next character ends the line.
  bool AtLineEnd();
  Extended ReadReal();
  long ReadInteger();
  // Up to `width` characters, fewer when the line or the file ends first;
  // the line end itself is not consumed.
  std::string ReadField(int width);
  // The next token when it starts on the current line (after blanks, before
  // its line end); false, consuming only the blanks, when there is none.
  // tokenLine() is its line.
  bool NextTokenOnLine(std::string* token);
  // Skips the rest of the line and its line end.
  void SkipLine();
  void Close() { bytes_.Close(); }

  // The number of the line the next character belongs to (from 1).
  long line() const { return line_; }
  // The line of the last number read (from 1).
  long tokenLine() const { return tokenLine_; }
  const std::string& path() const { return bytes_.path(); }

 private:
  explicit TextReader(ByteReader bytes, LineEnds lineEnds)
      : bytes_(std::move(bytes)), lineEnds_(lineEnds) {}
  int Get();
  // Skips separators and comment lines up to the next token; false at the end.
  bool SkipToToken();
  // Collects the next token into token_; false at the end of the file.
  bool NextToken();
  // Collects the token that starts at the next byte into token_.
  void TakeToken();
  [[noreturn]] void StopOnBadToken();

  ByteReader bytes_;
  LineEnds lineEnds_;
  long line_ = 1;
  long tokenLine_ = 1;
  long lineOfLastToken_ = 0;  // no token yet
  bool previousWasCarriageReturn_ = false;
  bool commentLines_ = false;
  std::string token_;
};
