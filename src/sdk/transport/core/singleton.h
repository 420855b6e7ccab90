// The service side's lazily made single instance: made on first use, once even when threads race.
#pragma once

#include <memory>

namespace sdk {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T* instance = new T();  // Lives as long as the process; nothing tears it down.
    return *instance;
  }

 protected:
  Singleton() = default;
};

// A front that is handed its agents once: a second Init without force is refused, and the first agents kept.
template <class... Agents>
class InitEx {
 public:
  virtual ~InitEx() = default;
  virtual void Init(std::shared_ptr<Agents>... agents, bool force) = 0;

  bool IsInit = false;
};

// The same for a front that needs nothing handed in. No front of the service side is of this kind yet.
class TaskInit {
 public:
  virtual ~TaskInit() = default;
  virtual void Init(bool force) = 0;

  bool IsInit = false;
};

}  // namespace sdk
