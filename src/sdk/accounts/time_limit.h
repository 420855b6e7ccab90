// A request that gives up after a time of its own, measured on the engine's real-time clock (which tests
// simulate), and cancelled then.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/cancellation.h"
#include "engine/core/task.h"
#include "sdk/transport/core/observable.h"

namespace sdk::accounts {

class TimeLimitError : public std::runtime_error {
 public:
  TimeLimitError() : std::runtime_error("no reply within the time limit") {}
};

// The limit starts before the request, so that it ends before an HTTP time-out of the same length.
template <class T>
Task<T> WithinSeconds(double seconds, std::function<Task<T>(engine::CancellationToken)> start) {
  struct Race {
    engine::TaskSource<bool> answered;  // True for the reply, false for the limit.
    engine::CancellationSource cancel;
  };
  auto race = std::make_shared<Race>();
  [](std::shared_ptr<Race> race, double seconds) -> Task<> {
    co_await Delay(seconds);
    race->answered.Complete(false);
  }(race, seconds);
  const Task<T> request = start(race->cancel.Token());
  [](std::shared_ptr<Race> race, Task<T> request) -> Task<> {
    try {
      co_await request;
    } catch (...) {
    }
    race->answered.Complete(true);
  }(race, request);
  const bool answered = co_await race->answered.GetTask();
  if (!answered) {
    race->cancel.Cancel();
    throw TimeLimitError();
  }
  co_return request.Result();
}

}  // namespace sdk::accounts
