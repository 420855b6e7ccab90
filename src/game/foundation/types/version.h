#pragma once

#include <compare>

#include "game/prelude.h"

namespace game {

// Major, minor, build and revision, a byte each, most significant first.
struct Version {
  ENGINE_RECORD(Version)

  constexpr Version() = default;
  constexpr Version(uint8_t major, uint8_t minor, uint8_t build, uint8_t revision = 0)
      : packed(uint32_t{major} << 24 | uint32_t{minor} << 16 | uint32_t{build} << 8 | revision) {}
  // A part that is missing or unreadable is 0.
  explicit Version(std::string_view dotted);

  static Version applicationVersion();

  std::string ToString() const;
  // For players: three parts, or four before version 0.10.
  std::string ToAppString(bool includePrefix) const;

  auto operator<=>(const Version&) const = default;

  uint32_t packed = 0;
};

}  // namespace game
