#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Run-time error numbers. The process exit status of a stopped run is the
// number of the error that stopped it.
enum class RunErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kFileAccessDenied = 5,
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kFileNotOpen = 103,
  kInvalidNumericFormat = 106,
  kRangeCheckError = 201,
  kHeapOverflow = 203,
  kFloatingPointOverflow = 205,
  kInvalidFloatingPointOperation = 207,
  kArithmeticOverflow = 215,
  // Statuses of the companion command orbit-tools (the values of the
  // usual EX_USAGE and EX_DATAERR).
  kUsageError = 64,  // a command line it cannot take
  kDataError = 65,   // a file that is not what it must be (a malformed report, say)
};

// Short description of an error number, e.g. "file not found".
std::string_view RunErrorName(RunErrorCode code);

// The one way a run ends early: thrown by StopRun (an error) and EndProgram
// (the user's key), caught only by RunGuarded, which prints the message and
// returns the status. Nothing else catches it.
class RunStop final : public std::exception {
 public:
  RunStop(int status, std::string message)
      : status_(status), message_(std::move(message)) {}
  int status() const { return status_; }
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int status_;
  std::string message_;
};

// Stops the run with an error. The message reads
// "Runtime error <n>: <name>: <detail>" (or without ": <detail>" when detail
// is empty); the exit status is <n>.
[[noreturn]] void StopRun(RunErrorCode code, std::string_view detail);

// Stops the run with a data error (status 65) in line `line` (from 1) of the
// file named `file`; the detail reads "<file>, line <line>: <problem>".
[[noreturn]] void StopOnDataLine(const std::string& file, long line, const std::string& problem);

// Ends the program at once with exit status 0 and no message.
[[noreturn]] void EndProgram();

// The error number for a failed file operation, from the errno it left.
// `writing` chooses between the read and the write error for failures that
// are neither a missing file nor a refused access.
RunErrorCode FileErrorCode(int errnoValue, bool writing);

// Stops the run with the error that errno gives for `operation` on `path`.
[[noreturn]] void StopOnFileError(int errnoValue, bool writing, const std::string& path,
                                  std::string_view operation);

// Runs body and turns every way it can stop into an exit status: 0 when it
// returns, the status of a RunStop (whose message goes to standard error),
// 203 for heap exhaustion.
int RunGuarded(void (*body)());

// The same for a body that returns its own exit status (a command that ends
// with 1 when it has something to warn about, say): that status when it
// returns, otherwise as above.
int RunGuarded(const std::function<int()>& body);

// How a body that stopped the run ended: its status and message.
struct RecordedStop {
  int status = 0;
  std::string message;
};

// Runs body for a caller that records a failure and goes on (a summary of
// many pairs notes the pair it cannot read instead of stopping): nothing when
// the body returns, otherwise the status and message of its stop. Heap
// exhaustion is not recorded.
std::optional<RecordedStop> RunRecorded(const std::function<void()>& body);
