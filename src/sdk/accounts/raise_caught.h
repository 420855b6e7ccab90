#pragma once
// How the accounts raise their hooks and events: a throwing handler ends that one raise and is logged, and
// the operation that raised goes on.

#include <fmt/format.h>

#include <exception>

#include "sdk/transport/core/log_helper.h"

namespace sdk::accounts {

// `failure` is the log line's text, "{0}" the exception's. An event without listeners does nothing.
template <class Event, class... Args>
void RaiseCaught(const Event& event, const char* failure, const Args&... args) {
  if (!event.HasListeners()) return;
  try {
    event(args...);
  } catch (const std::exception& error) {
    LogHelper::Instance().LogError(fmt::format(fmt::runtime(failure), engine::LogText(error)));
  } catch (...) {
    LogHelper::Instance().LogError(fmt::format(fmt::runtime(failure), "unknown exception"));
  }
}

}  // namespace sdk::accounts
