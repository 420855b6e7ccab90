#pragma once

#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

template <class Signature>
class SharedCallback;

// A callback held in a shared box: raising it takes a copy that survives the receiver replacing it, and
// that copy allocates nothing. Setting it allocates once.
template <class Result, class... Args>
class SharedCallback<Result(Args...)> {
 public:
  SharedCallback() = default;
  SharedCallback(std::nullptr_t) {}
  template <class Function>
    requires(!std::is_same_v<std::remove_cvref_t<Function>, SharedCallback> &&
             !std::is_same_v<std::remove_cvref_t<Function>, std::nullptr_t> &&
             std::is_invocable_r_v<Result, Function&, Args...>)
  SharedCallback(Function&& function)
      : box(std::make_shared<const std::function<Result(Args...)>>(std::forward<Function>(function))) {}

  explicit operator bool() const { return box && *box; }
  Result operator()(Args... args) const { return (*box)(std::forward<Args>(args)...); }

 private:
  std::shared_ptr<const std::function<Result(Args...)>> box;
};

}  // namespace engine
