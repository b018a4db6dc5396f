/*
 * Stops the run with a range check error that names the index and both bounds.
 */
#include "platform/indexed_array.hpp"

void StopOnIndexOutOfRange(long index, long first, long last) {
  StopRun(RunErrorCode::kRangeCheckError,
          "index " + std::to_string(index) + " outside " + std::to_string(first) +
              " ... " + std::to_string(last));
}
