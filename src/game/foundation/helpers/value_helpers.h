#pragma once

#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/text/text_layout.h"
#include "game/foundation/pools.h"

namespace game {

// Text settings as older text components state them, before the renderer's own.
ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight);
ENGINE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic);
ENGINE_ENUM(HorizontalWrapMode, Wrap, Overflow);
ENGINE_ENUM(VerticalWrapMode, Truncate, Overflow);
// The renderer's side of the same.
ENGINE_ENUM(TextFontStyle, Normal, Bold, Italic, BoldItalic);
ENGINE_ENUM(TextVerticalOverflow, Truncate, Overflow);

// Generic value helpers: equality and arithmetic by the value's kind, enum names for the inspector, and
// filling and emptying of plain and pooled collections.
namespace CommonFunctions {

// Word wrapping is on for Wrap.
bool ConvertTextHorizontalWrap(HorizontalWrapMode overflow);
TextVerticalOverflow ConvertVerticalWrapMode(VerticalWrapMode verticalOverflow);
// A style it does not know is warned of and drawn normal.
TextFontStyle ConvertTextFontStyle(FontStyle fontStyle);
engine::Alignment ConvertTextAnchor(TextAnchor textAnchor);

// The name that the inspector shows for the member `valueStr` of an enumeration: the one given to it with
// SetEnumInpectorName, else `valueStr` itself.
std::string GetEnumInpectorName(const engine::EnumInfo& type, std::string_view valueStr);
void SetEnumInpectorName(const engine::EnumInfo& type, std::string_view valueStr, std::string shown);

template <class E>
  requires std::is_same_v<std::underlying_type_t<E>, int>
int EnumToIntValue(E em) {
  return static_cast<int>(em);
}

// Numbers and colours compare by value; anything else by its own equality.
template <class T>
bool Equals(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, Color>) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  } else {
    return a == b;
  }
}

// Numbers add up, colours channel by channel; anything else stays `a`.
template <class T>
T Add(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, Color>) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
    return a + b;
  } else {
    (void)b;
    return a;
  }
}

template <class T>
T Minus(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, Color>) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
    return a - b;
  } else {
    (void)b;
    return a;
  }
}

// An int is truncated toward zero.
template <class T>
T Multiply(const T& a, float factor) {
  if constexpr (std::is_same_v<T, Color>) {
    return {a.r * factor, a.g * factor, a.b * factor, a.a * factor};
  } else if constexpr (std::is_same_v<T, int>) {
    return TruncateToInt(static_cast<float>(a) * factor);
  } else if constexpr (std::is_same_v<T, float>) {
    return a * factor;
  } else {
    (void)factor;
    return a;
  }
}

// Sets the first 32 items, then copies the filled start forward in blocks that double. Throws
// std::invalid_argument naming "array" for no array.
template <class T>
  requires std::is_trivially_copyable_v<T>
void MemSet(std::vector<T>* array, const T& value) {
  constexpr size_t kFirstBlock = 32;
  if (!array) throw std::invalid_argument("array");
  const size_t length = array->size();
  size_t block = std::min(kFirstBlock, length);
  for (size_t i = 0; i < block; ++i) (*array)[i] = value;
  for (size_t done = block; done < length; done += block, block *= 2) {
    std::memcpy(array->data() + done, array->data(), std::min(block, length - done) * sizeof(T));
  }
}

// Gives every element back to its pool, then empties the collection.
template <class T>
void ClearPoolCollection(std::vector<typename PoolObject<T>::Handle>& collection) {
  for (auto& element : collection) PoolObject<T>::Dispose(std::move(element), /*disposing=*/false);
  collection.clear();
}

}  // namespace CommonFunctions

}  // namespace game
