#include "observations/byte_order_mark.hpp"

#include "platform/byte_file.hpp"
#include "platform/run_error.hpp"

void StopOnByteOrderMark(const std::string& path) {
  ByteReader bytes(path);
  const bool mark = bytes.Get() == 0xEF && bytes.Get() == 0xBB && bytes.Get() == 0xBF;
  bytes.Close();
  if (mark) {
    StopRun(RunErrorCode::kInvalidNumericFormat,
            path + " starts with a UTF-8 byte-order mark (bytes EF BB BF); "
                   "save it as plain text without one");
  }
}
