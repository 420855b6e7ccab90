// The service side's lazily made single instance: made on first use, once even when threads race.
#pragma once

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

}  // namespace sdk
