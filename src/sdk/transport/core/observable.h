// A cold stream of one value over Task: nothing runs until it is subscribed, and each subscription runs the
// work anew, which is what lets a failed attempt be retried. Only the operators that the service side uses.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "engine/core/task.h"

namespace sdk {

using engine::Task;

// Completes on the main thread once that many seconds of the real-time clock have passed. It survives
// scene loads, as every service wait does.
Task<> Delay(double seconds);

template <class T>
class Observable {
 public:
  using Work = std::function<Task<T>()>;

  // Each subscription calls the work again.
  static Observable Defer(Work work) { return Observable(std::make_shared<Work>(std::move(work))); }

  // A failed attempt is handed to onRetry and subscribed again after the delay, up to that many attempts in
  // all; the last one's failure passes on.
  Observable Retry(int attempts, double delaySeconds,
                   std::function<void(std::exception_ptr)> onRetry = {}) const {
    return Defer([work = work, attempts, delaySeconds, onRetry = std::move(onRetry)] {
      return RetryLoop(work, attempts, delaySeconds, onRetry);
    });
  }

  // A failure becomes the handler's value.
  Observable Catch(std::function<T(std::exception_ptr)> handler) const {
    return Defer([work = work, handler = std::move(handler)] { return CatchOnce(work, handler); });
  }

  // Runs the work; the value, or the failure, arrives on the main thread.
  Task<T> Subscribe() const { return (*work)(); }

 private:
  explicit Observable(std::shared_ptr<Work> work) : work(std::move(work)) {}

  static Task<T> RetryLoop(std::shared_ptr<Work> work, int attempts, double delaySeconds,
                           std::function<void(std::exception_ptr)> onRetry) {
    for (int attempt = 1;; ++attempt) {
      std::exception_ptr failure;
      try {
        co_return co_await (*work)();
      } catch (...) {
        if (attempt >= attempts) throw;
        failure = std::current_exception();
      }
      if (onRetry) onRetry(failure);
      co_await Delay(delaySeconds);
    }
  }

  static Task<T> CatchOnce(std::shared_ptr<Work> work, std::function<T(std::exception_ptr)> handler) {
    std::exception_ptr failure;
    try {
      co_return co_await (*work)();
    } catch (...) {
      failure = std::current_exception();
    }
    co_return handler(failure);
  }

  std::shared_ptr<Work> work;
};

}  // namespace sdk
