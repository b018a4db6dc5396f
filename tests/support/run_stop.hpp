#pragma once

#include <string>
#include <utility>

#include "platform/run_error.hpp"

// How a call ended: the status and message of the stop of the run it made,
// or status 0 and no message when it returned.
struct StopResult {
  int status = 0;
  std::string message;
};

template <class Call>
StopResult StopOf(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const RunStop& stop) {
    return {stop.status(), stop.message()};
  }
  return {};
}
