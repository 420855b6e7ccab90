// The account package's message hub: handlers registered per event value, all of one event sharing one
// signature, called in registration order. Events are keyed by their number, so values of two enumerations
// with the same number reach the same handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace sdk::accounts {

// The UI events of the account windows, broadcast without arguments.
enum class NewUIEventEnum : int {
  OpenPhoneRegisteView = 0,
  OpenChangeAccountPasswordView = 1,
  CloseCloudSaveView = 2,
  OpenLoginView = 3,
  CloseLoginView = 4,
  OpenChangeEmailView = 5,
  AddUseAccount = 6,
};

// Runs work on the main thread; nothing installs one by default.
class ILoom {
 public:
  virtual ~ILoom() = default;
  virtual void RunOnMainThread(std::function<void()> action, float delayTime) = 0;
  virtual void RunAsyncThread(std::function<void()> action) = 0;
};

class EventSystem {
 public:
  struct ListenerException : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  struct BroadcastException : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  struct LoomException : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // A handler is removed by identity: keep the pointer that was added.
  template <class... Args>
  using Handler = std::shared_ptr<const std::function<void(Args...)>>;

  template <class... Args, class Function>
  static Handler<Args...> MakeHandler(Function function) {
    return std::make_shared<const std::function<void(Args...)>>(std::move(function));
  }

  template <class E, class... Args>
  static void AddListener(E event, Handler<Args...> handler) {
    Entry& entry = AddEntry(Key(event), typeid(void(Args...)), TypeName<Args...>());
    entry.handlers.push_back(std::move(handler));
  }

  template <class E, class... Args>
  static void RemoveListener(E event, const Handler<Args...>& handler) {
    RemoveEntry(Key(event), typeid(void(Args...)), TypeName<Args...>(), handler.get());
  }

  template <class E, class... Args>
  static void Broadcast(E event, bool onMainThread, Args... args) {
    const std::vector<std::shared_ptr<const void>>* handlers =
        Handlers(Key(event), typeid(void(std::decay_t<Args>...)));
    if (!handlers) return;
    auto call = [snapshot = *handlers, args...] {
      for (const auto& handler : snapshot) {
        (*static_cast<const std::function<void(std::decay_t<Args>...)>*>(handler.get()))(args...);
      }
    };
    if (!onMainThread) return call();
    if (!loom) throw LoomException("Loom is null,please set loom .");
    loom->RunOnMainThread(call, 0);
  }

  static std::shared_ptr<ILoom> loom;

  // Forgets every handler (tests).
  static void Clear();

 private:
  struct Entry {
    std::type_index type = typeid(void);
    std::string typeName;
    std::vector<std::shared_ptr<const void>> handlers;
  };

  template <class E>
  static uint32_t Key(E event) {
    return static_cast<uint32_t>(static_cast<int64_t>(event));
  }
  template <class... Args>
  static std::string TypeName() {
    std::string name = "Action";
    if constexpr (sizeof...(Args) > 0) {
      name += "`" + std::to_string(sizeof...(Args));
    }
    return name + "<" + typeid(void(Args...)).name() + ">";
  }

  static std::map<uint32_t, std::unique_ptr<Entry>>& mEventTable();
  static Entry& AddEntry(uint32_t key, std::type_index type, const std::string& typeName);
  static void RemoveEntry(uint32_t key, std::type_index type, const std::string& typeName,
                          const void* handler);
  // None when the event has no entry; throws BroadcastException on a signature mismatch.
  static const std::vector<std::shared_ptr<const void>>* Handlers(uint32_t key, std::type_index type);
};

}  // namespace sdk::accounts
