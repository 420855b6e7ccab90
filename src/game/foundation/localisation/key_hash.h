#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The ELF hash of a text key, given as lower-case UTF-16 units. The text tool and the game share it, because
// the value of an MLKey is the hash of its key.
constexpr std::uint32_t HashKeyUnits(std::u16string_view units) {
  constexpr std::uint32_t kTopNibble = 0xF0000000;
  std::uint32_t hash = 0;
  for (const char16_t unit : units) {
    hash = (hash << 4) + unit;
    const std::uint32_t top = hash & kTopNibble;
    hash = (hash ^ (top >> 24)) & ~top;
  }
  return hash;
}

}  // namespace game
