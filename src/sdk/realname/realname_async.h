// How the real-name calls wait: a call given so many seconds ends as "timed out" once they pass, and a
// late answer is dropped. The seconds are real seconds of the engine.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/core/task.h"
#include "sdk/transport/core/observable.h"

namespace sdk::realname {

// What a call that ran out of time fails with.
struct CallTimedOut : std::runtime_error {
  CallTimedOut() : std::runtime_error("The operation has timed out.") {}
};

namespace detail {

template <class T>
struct Timed {
  bool timedOut = false;
  std::optional<T> value;
  std::exception_ptr error;
};

template <class T>
engine::Task<> FeedAnswer(engine::Task<T> call, engine::TaskSource<Timed<T>> source) {
  Timed<T> out;
  try {
    out.value.emplace(co_await call);
  } catch (...) {
    out.error = std::current_exception();
  }
  source.Complete(std::move(out));
}

template <class T>
engine::Task<> FeedTimeout(double seconds, engine::TaskSource<Timed<T>> source) {
  co_await Delay(seconds);
  source.Complete(Timed<T>{.timedOut = true});
}

}  // namespace detail

// The call's answer or failure, or CallTimedOut after that many seconds.
template <class T>
engine::Task<T> WithTimeout(engine::Task<T> call, double seconds) {
  engine::TaskSource<detail::Timed<T>> source;
  detail::FeedAnswer(std::move(call), source);
  detail::FeedTimeout<T>(seconds, source);
  detail::Timed<T> answer = co_await source.GetTask();
  if (answer.timedOut) throw CallTimedOut();
  if (answer.error) std::rethrow_exception(answer.error);
  co_return std::move(*answer.value);
}

}  // namespace sdk::realname
