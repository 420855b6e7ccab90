/*
 * Answers whether work should stop by reading a flag and a deadline that a source shares with its
 * tokens, so a passing deadline needs no timer.
 */
#include "engine/core/cancellation.h"

namespace engine {

bool CancellationToken::IsCancelled() const {
  return state && (state->cancelled || Clock::now() >= Deadline());
}

CancellationToken::Clock::time_point CancellationToken::Deadline() const {
  if (!state) return Clock::time_point::max();
  return Clock::time_point(Clock::duration(state->deadline.load()));
}

void CancellationSource::CancelAfter(std::chrono::milliseconds delay) const {
  const auto now = CancellationToken::Clock::now();
  const auto room = CancellationToken::Clock::time_point::max() - now;
  const auto deadline = delay >= room ? CancellationToken::Clock::time_point::max() : now + delay;
  auto current = state->deadline.load();
  // A failed exchange reloads the current value, so when another thread has meanwhile set an
  // earlier moment, the loop ends and keeps it.
  while (deadline.time_since_epoch().count() < current &&
         !state->deadline.compare_exchange_weak(current, deadline.time_since_epoch().count())) {
  }
}

}  // namespace engine
