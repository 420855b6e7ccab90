// Reads and writes values whose type is known only by its ValueInfo. For the codecs of this folder.
#pragma once

#include <cstring>

#include "engine/reflect/value_of.h"

namespace engine {

static_assert(std::endian::native == std::endian::little);

// Of an Integer or an Enum. An unsigned 64-bit value comes back with its bits unchanged.
inline int64_t LoadInteger(const void* value, const ValueInfo& info) {
  uint64_t bits = 0;
  std::memcpy(&bits, value, info.size);
  const int unused = 64 - 8 * static_cast<int>(info.size);
  return info.isSigned ? static_cast<int64_t>(bits << unused) >> unused : static_cast<int64_t>(bits);
}

inline void StoreInteger(void* value, const ValueInfo& info, int64_t number) {
  std::memcpy(value, &number, info.size);
}

// The least and the greatest value, as far as an int64_t reaches.
inline std::pair<int64_t, int64_t> IntegerRange(const ValueInfo& info) {
  const int bits = std::min(63, 8 * static_cast<int>(info.size) - info.isSigned);
  const auto max = static_cast<int64_t>((uint64_t{1} << bits) - 1);
  return {info.isSigned ? -max - 1 : 0, max};
}

inline bool IsUnsigned64(const ValueInfo& info) { return !info.isSigned && info.size == 8; }

// The numbers of a Floats, Color or Integers value.
template <class Number>
std::span<Number> ComponentsOf(const void* value, const ValueInfo& info) {
  return {static_cast<Number*>(const_cast<void*>(value)), info.size / sizeof(Number)};
}

}  // namespace engine
