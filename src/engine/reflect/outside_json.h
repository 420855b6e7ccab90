// JSON that comes from outside the game: a reply, a text held inside one, a file that anyone may have
// written. The library writes, copies and compares a value by recursion, so a value nested deep enough
// overflows the stack wherever it is next touched; these readers take it no deeper than the engine's own
// reader does.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 200;

// Throws the library's parse error for bad syntax and for a value nested deeper.
template <class J = nlohmann::json>
J ReadOutsideJson(std::string_view text) {
  const auto limitDepth = [](int depth, typename J::parse_event_t, J&) {
    if (depth > kMaxJsonDepth) throw J::parse_error::create(101, 0, "the JSON is nested too deeply", nullptr);
    return true;
  };
  return J::parse(text, limitDepth);
}

// A discarded value for a text that does not parse or nests deeper.
template <class J = nlohmann::json>
J ParseOutsideJson(std::string_view text) {
  try {
    return ReadOutsideJson<J>(text);
  } catch (const std::exception&) {
    return J(J::value_t::discarded);
  }
}

}  // namespace engine
