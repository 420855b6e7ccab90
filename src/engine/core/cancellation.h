// Asking work on another thread to stop. The network's worker polls tokens, so a token needs no callback,
// and cancelling never runs anybody's code on the canceller's thread.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

namespace engine {

// What a piece of work is handed. The empty token is never cancelled. Copies share their source's state,
// and may be read on any thread.
class CancellationToken {
 public:
  using Clock = std::chrono::steady_clock;

  CancellationToken() = default;

  bool IsCancelled() const;
  // When a source cancels itself after a time, that moment; the latest possible time otherwise.
  Clock::time_point Deadline() const;
  bool CanBeCancelled() const { return state != nullptr; }

  struct State {
    std::atomic<bool> cancelled = false;
    std::atomic<Clock::time_point::rep> deadline = Clock::time_point::max().time_since_epoch().count();
  };

 private:
  friend class CancellationSource;
  explicit CancellationToken(std::shared_ptr<const State> state) : state(std::move(state)) {}

  std::shared_ptr<const State> state;
};

// Cancels its tokens, at once or after a time. Copies share one state.
class CancellationSource {
 public:
  CancellationSource() = default;

  CancellationToken Token() const { return CancellationToken(state); }
  void Cancel() const { state->cancelled = true; }
  // An earlier deadline wins over a later one.
  void CancelAfter(std::chrono::milliseconds delay) const;
  bool IsCancelled() const { return Token().IsCancelled(); }

 private:
  std::shared_ptr<CancellationToken::State> state = std::make_shared<CancellationToken::State>();
};

}  // namespace engine
