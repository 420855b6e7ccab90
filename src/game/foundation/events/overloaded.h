#pragma once

namespace game {

// One visitor made of several lambdas, one for each alternative that a notice may hold.
template <class... Hears>
struct Overloaded : Hears... {
  using Hears::operator()...;
};

}  // namespace game
