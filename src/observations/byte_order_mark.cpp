/*
 * Tests the first three bytes of a file, on disk or in memory, and ends the run through one shared
 * message when they are the mark.
 */
#include "observations/byte_order_mark.hpp"

#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"

namespace {

[[noreturn]] void StopOnMark(const std::string& name) {
  StopRun(RunErrorCode::kInvalidNumericFormat,
          name + " starts with a UTF-8 byte-order mark (bytes EF BB BF); "
                 "save it as plain text without one");
}

}  // namespace

void StopOnByteOrderMark(const std::string& path) {
  ByteReader bytes(path);
  // Reading ends at the first byte that differs.
  const bool mark = bytes.Get() == 0xEF && bytes.Get() == 0xBB && bytes.Get() == 0xBF;
  bytes.Close();
  if (mark) StopOnMark(path);
}

bool StartsWithByteOrderMark(std::string_view bytes) {
  // substr shortens its count to fit, so a text under three bytes compares unequal.
  return bytes.substr(0, 3) == "\xEF\xBB\xBF";
}

void StopOnByteOrderMark(const std::string& name, std::string_view bytes) {
  if (StartsWithByteOrderMark(bytes)) StopOnMark(name);
}
