/*
 * Turns failures into one exception, RunStop, and that exception into an exit status. StopRun
 * builds the message and throws; StopOnDataLine and StopOnFileError only put together a detail,
 * the latter also choosing the code from errno, and hand over to it. The throw unwinds the stack,
 * so destructors run on the way, until RunGuarded prints the message and returns the status, or
 * RunRecorded hands both back as a value.
 */
#include "platform/run_error.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

std::string_view RunErrorName(RunErrorCode code) {
  switch (code) {
    case RunErrorCode::kFileNotFound: return "file not found";
    case RunErrorCode::kPathNotFound: return "path not found";
    case RunErrorCode::kFileAccessDenied: return "file access denied";
    case RunErrorCode::kDiskReadError: return "disk read error";
    case RunErrorCode::kDiskWriteError: return "disk write error";
    case RunErrorCode::kFileNotOpen: return "file not open";
    case RunErrorCode::kInvalidNumericFormat: return "invalid numeric format";
    case RunErrorCode::kRangeCheckError: return "range check error";
    case RunErrorCode::kHeapOverflow: return "heap overflow";
    case RunErrorCode::kFloatingPointOverflow: return "floating point overflow";
    case RunErrorCode::kInvalidFloatingPointOperation:
      return "invalid floating point operation";
    case RunErrorCode::kArithmeticOverflow: return "arithmetic overflow";
    case RunErrorCode::kUsageError: return "usage error";
    case RunErrorCode::kDataError: return "data error";
  }
  // Reached only by a number cast to RunErrorCode that matches no enumerator.
  return "unknown error";
}

void StopRun(RunErrorCode code, std::string_view detail) {
  std::string message = "Runtime error " + std::to_string(static_cast<int>(code)) +
                        ": " + std::string(RunErrorName(code));
  if (!detail.empty()) {
    message += ": ";
    message += detail;
  }
  throw RunStop(static_cast<int>(code), std::move(message));
}

void StopOnDataLine(const std::string& file, long line, const std::string& problem) {
  StopRun(RunErrorCode::kDataError, file + ", line " + std::to_string(line) + ": " + problem);
}

void EndProgram() { throw RunStop(0, std::string()); }

// Errno values not listed, 0 among them, fall to the default: ENOSPC gives 101 when writing and
// 100 when reading.
RunErrorCode FileErrorCode(int errnoValue, bool writing) {
  switch (errnoValue) {
    case ENOENT: return RunErrorCode::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return RunErrorCode::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return RunErrorCode::kFileAccessDenied;
    case EBADF: return RunErrorCode::kFileNotOpen;
    default:
      return writing ? RunErrorCode::kDiskWriteError : RunErrorCode::kDiskReadError;
  }
}

int RunGuarded(void (*body)()) {
  return RunGuarded(std::function<int()>([body] {
    body();
    return 0;
  }));
}

int RunGuarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const RunStop& stop) {
    // EndProgram throws an empty message, so its stop prints nothing and returns 0.
    if (!stop.message().empty()) {
      // Flushing first puts buffered output ahead of the message when both streams go to the same
      // place.
      std::fflush(stdout);
      std::fprintf(stderr, "%s\n", stop.message().c_str());
    }
    return stop.status();
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    // A fixed text, so that reporting exhausted memory builds no string.
    std::fprintf(stderr, "Runtime error 203: heap overflow: out of memory\n");
    return static_cast<int>(RunErrorCode::kHeapOverflow);
  }
}

std::optional<RecordedStop> RunRecorded(const std::function<void()>& body) {
  try {
    body();
  } catch (const RunStop& stop) {
    // A stop by EndProgram is recorded too, with status 0 and an empty message, so a result that
    // holds a value need not mean an error.
    return RecordedStop{stop.status(), stop.message()};
  }
  return std::nullopt;
}

void StopOnFileError(int errnoValue, bool writing, const std::string& path,
                     std::string_view operation) {
  std::string detail = path + " (" + std::string(operation);
  // With errno 0 there is no system text to add, and the detail is just "<path> (<operation>)".
  if (errnoValue != 0) {
    detail += ": ";
    detail += std::strerror(errnoValue);
  }
  detail += ")";
  StopRun(FileErrorCode(errnoValue, writing), detail);
}
