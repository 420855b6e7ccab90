#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

// Names one subscription. The default value names none.
enum class ListenerId : uint32_t {};

// Any thread.
ListenerId NextListenerId();

// A list of listeners, called in the order they subscribed. A call walks a snapshot, so a listener may
// subscribe, unsubscribe or destroy the event; calling allocates nothing.
//
// Subscribing and unsubscribing are safe from any thread while another raises: each change makes a new list
// and swaps it in, trying again when another change came first, so no change is lost and a call never sees
// half of one. A listener with an owner belongs to the main thread, where its owner lives; other threads
// subscribe without one and unsubscribe by id.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  // A copy starts with the same listeners; later changes to either leave the other alone.
  Event(const Event& other) : listeners(other.listeners.load(std::memory_order_acquire)) {}
  Event& operator=(const Event& other) {
    if (this != &other) listeners.store(other.listeners.load(std::memory_order_acquire));
    return *this;
  }

  // The subscription ends by itself when `owner` does, so the callback may capture it as `this`.
  ListenerId Subscribe(const Referable* owner, Callback callback) {
    const ListenerId id = NextListenerId();
    auto added = std::make_shared<const Listener>(id, AnyRef(owner), std::move(callback));
    Edit([](const Listener&) { return false; }, &added);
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
  void Clear() { listeners.store(nullptr, std::memory_order_release); }

  bool HasListeners() const {
    const std::shared_ptr<const List> snapshot = listeners.load(std::memory_order_acquire);
    if (!snapshot) return false;
    for (const auto& listener : *snapshot) {
      if (!listener->owner.IsExpired()) return true;
    }
    return false;
  }

  void operator()(Args... args) const {
    const std::shared_ptr<const List> snapshot = listeners.load(std::memory_order_acquire);
    if (!snapshot) return;
    for (const auto& listener : *snapshot) {
      if (!listener->owner.IsExpired()) listener->callback(args...);
    }
  }

 private:
  struct Listener {
    Listener(ListenerId id, AnyRef owner, Callback callback)
        : id(id), owner(std::move(owner)), callback(std::move(callback)) {}
    ListenerId id;
    AnyRef owner;
    Callback callback;
  };
  // The listeners are shared between the lists, so that making a new list copies no callback and no Ref.
  using List = std::vector<std::shared_ptr<const Listener>>;

  // Swaps in a list without the ended listeners and those that `drop` picks, with `added` at its end.
  template <class Predicate>
  void Edit(Predicate drop, const std::shared_ptr<const Listener>* added = nullptr) {
    std::shared_ptr<const List> current = listeners.load(std::memory_order_acquire);
    std::shared_ptr<const List> next;
    do {
      auto edited = std::make_shared<List>();
      if (current) {
        edited->reserve(current->size() + (added ? 1 : 0));
        for (const auto& each : *current) {
          if (!each->owner.IsExpired() && !drop(*each)) edited->push_back(each);
        }
      }
      if (added) edited->push_back(*added);
      next = edited->empty() ? nullptr : std::shared_ptr<const List>(std::move(edited));
    } while (!listeners.compare_exchange_weak(current, next, std::memory_order_acq_rel,
                                              std::memory_order_acquire));
  }

  std::atomic<std::shared_ptr<const List>> listeners;
};

}  // namespace engine
