#pragma once

#include <utility>

#include "platform/run_error.hpp"

// How a call ended: the status and message of the stop of the run it made,
// or status 0 and no message when it returned.
using StopResult = RecordedStop;

template <class Call>
StopResult StopOf(Call&& call) {
  return RunRecorded(std::forward<Call>(call)).value_or(StopResult{});
}
