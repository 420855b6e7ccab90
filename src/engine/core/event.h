#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

// Names one subscription. The default value names none.
enum class ListenerId : uint32_t {};

ListenerId NextListenerId();

// A list of listeners, called in the order they subscribed. A call walks a snapshot, so a listener may
// subscribe, unsubscribe or destroy the event; calling allocates nothing.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  // The subscription ends by itself when `owner` does, so the callback may capture it as `this`.
  ListenerId Subscribe(const Referable* owner, Callback callback) {
    const ListenerId id = NextListenerId();
    Edit([](const Listener&) { return false; }).push_back({id, AnyRef(owner), std::move(callback)});
    return id;
  }

  // For listeners that last as long as the event, or that unsubscribe themselves.
  ListenerId Subscribe(Callback callback) { return Subscribe(nullptr, std::move(callback)); }

  void Unsubscribe(ListenerId id) {
    Edit([&](const Listener& listener) { return listener.id == id; });
  }
  void Unsubscribe(const Referable* owner) {
    Edit([&](const Listener& listener) { return listener.owner.Target() == owner; });
  }
  void Clear() { listeners.reset(); }

  bool HasListeners() const {
    if (!listeners) return false;
    for (const Listener& listener : *listeners) {
      if (!listener.owner.IsExpired()) return true;
    }
    return false;
  }

  void operator()(Args... args) const {
    if (!listeners) return;
    const auto snapshot = listeners;
    for (const Listener& listener : *snapshot) {
      if (!listener.owner.IsExpired()) listener.callback(args...);
    }
  }

 private:
  struct Listener {
    ListenerId id;
    AnyRef owner;
    Callback callback;
  };
  using List = std::vector<Listener>;

  // Answers a list that no running call shares, without the ended listeners and those that `drop` picks.
  template <class Predicate>
  List& Edit(Predicate drop) {
    if (!listeners) {
      listeners = std::make_shared<List>();
    } else if (listeners.use_count() > 1) {
      listeners = std::make_shared<List>(*listeners);
    }
    std::erase_if(*listeners, [&](const Listener& each) { return each.owner.IsExpired() || drop(each); });
    return *listeners;
  }

  std::shared_ptr<List> listeners;
};

}  // namespace engine
