#pragma once

#include "game/foundation/helpers/random_picks.h"

namespace engine {
class Label;
}

namespace game {

// Points at the map's value for the key, or is null.
template <class Map, class Key>
auto* FindValue(Map& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

// A copy of the map's value for the key, or the fallback: null for a map of pointers.
template <class Map, class Key,
          class Value = std::remove_cvref_t<decltype(std::declval<Map>().begin()->second)>>
Value ValueOr(const Map& map, const Key& key, std::type_identity_t<Value> fallback = {}) {
  const auto* value = FindValue(map, key);
  return value ? *value : fallback;
}

namespace CollectionExtension {

// The elements' texts with the separator between them.
template <std::ranges::input_range Range, class Separator>
std::string Connect(const Range& range, const Separator& separator) {
  std::string text;
  bool isFirst = true;
  for (const auto& element : range) {
    if (!std::exchange(isFirst, false)) text += separator;
    text += fmt::format("{}", element);
  }
  return text;
}

// `count` of the texts from `start` on, as far as there are any.
std::string Connect(std::span<const std::string> texts, char separator, int start, int count);

// A new array with the same elements (a pointer element still points at the same object); none for none.
template <class T, size_t N>
std::array<T, N> CloneArray(const std::array<T, N>& array) {
  return array;
}
template <class T>
std::optional<std::vector<T>> CloneArray(const std::optional<std::vector<T>>& array) {
  return array;
}

// A new list as long as its elements and no longer; none for none.
template <class T>
std::optional<std::vector<T>> CloneList(const std::optional<std::vector<T>>& list) {
  if (!list) return std::nullopt;
  std::vector<T> clone;
  clone.reserve(list->size());
  clone.assign(list->begin(), list->end());
  return clone;
}

// An element's own clone: what its Clone gives, else a copy. A shared element is cloned into a new object
// (a null one stays null); a plain value is copied unless it offers a clone of its own kind.
template <class T>
T CloneOf(const T& element) {
  if constexpr (requires { T(element.Clone()); })
    return T(element.Clone());
  else
    return element;
}
template <class T>
std::shared_ptr<T> CloneOf(const std::shared_ptr<T>& element) {
  if (!element) return nullptr;
  if constexpr (requires { std::shared_ptr<T>(element->Clone()); })
    return std::shared_ptr<T>(element->Clone());
  else
    return std::make_shared<T>(*element);
}

// A new container in which each element, or each value of a map under its own key, is its own clone.
template <class T>
std::vector<T> CopyWithClones(const std::vector<T>& list) {
  std::vector<T> clones;
  clones.reserve(list.size());
  for (const T& element : list) clones.push_back(CloneOf(element));
  return clones;
}
template <class T, size_t N>
std::array<T, N> CopyWithClones(const std::array<T, N>& array) {
  std::array<T, N> clones;
  for (size_t i = 0; i < N; ++i) clones[i] = CloneOf(array[i]);
  return clones;
}
template <class Map>
  requires requires(Map map) {
    typename Map::key_type;
    typename Map::mapped_type;
    map.insert_or_assign(map.begin()->first, map.begin()->second);
  }
Map CopyWithClones(const Map& map) {
  Map clones;
  for (const auto& [key, value] : map) clones.insert_or_assign(key, CloneOf(value));
  return clones;
}
// None for none.
template <class Container>
std::optional<Container> CopyWithClones(const std::optional<Container>& container) {
  if (!container) return std::nullopt;
  return CopyWithClones(*container);
}

// The index of the first element that equals the target or satisfies it as a predicate, else -1.
template <std::ranges::input_range Range, class Target>
int IndexOf(const Range& range, const Target& target) {
  int index = 0;
  for (const auto& element : range) {
    if constexpr (std::predicate<Target, decltype(element)>) {
      if (target(element)) return index;
    } else if (element == target) {
      return index;
    }
    ++index;
  }
  return -1;
}

template <class T, class Predicate>
bool TryGetItem(const std::vector<T>& list, const Predicate& predicate, T& item) {
  const int index = IndexOf(list, predicate);
  item = index < 0 ? T{} : list[index];
  return index >= 0;
}

// Both absent, or of one length with equal elements in order.
template <class T>
bool IsListValueEquals(const std::optional<std::vector<T>>& a, const std::optional<std::vector<T>>& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

// Whether the first `length` bytes agree. Both must hold that many.
inline bool CheckBytesEquals(std::span<const uint8_t> a, std::span<const uint8_t> b, size_t length) {
  return a.size() >= length && b.size() >= length && std::equal(a.begin(), a.begin() + length, b.begin());
}

template <class T>
std::vector<T>& RemoveAll(std::vector<T>& list, const T& element) {
  std::erase(list, element);
  return list;
}

template <class Range>
auto RandomSelect(const Range& range) {
  return CommonFunctions::RandomElement(range);
}

using CommonFunctions::Shuffle;

}  // namespace CollectionExtension

// Writes integers into a text that is kept between frames, so that a counter shown every frame allocates
// nothing.
namespace StringUtility {

inline void AppendNumber(std::string& text, int value) {
  const size_t start = text.size();
  // Digits go in lowest first and are turned round in place; 64 bits hold the lowest int's magnitude.
  int64_t rest = value;
  if (rest < 0) rest = -rest;
  do {
    text += static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest > 0);
  if (value < 0) text += '-';
  std::reverse(text.begin() + static_cast<ptrdiff_t>(start), text.end());
}

// Shows the number on the label. A number's text is short enough to be kept without an allocation, so a
// label rewritten every frame costs none.
void SetNumber(engine::Label& label, int value);

}  // namespace StringUtility

namespace CommonFunctions {

template <class Range, class T>
int ArrayFindIndex(const Range& range, const T& element) {
  return CollectionExtension::IndexOf(range, element);
}

template <class Range, class T>
bool ArrayContains(const Range& range, const T& element) {
  return ArrayFindIndex(range, element) >= 0;
}

// Does nothing unless both indices lie in the list.
template <class T>
void Swap(std::vector<T>& list, size_t a, size_t b) {
  if (a < list.size() && b < list.size()) std::swap(list[a], list[b]);
}

// The last index from `from` to `to` whose comparison with 0 is not above 0; `from` when there is none. The
// comparison must rise with the index.
template <std::invocable<int, int> Comparison>
int BinarySearchLastMatch(int from, int to, const Comparison& comparison) {
  int low = from;
  int high = to;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (comparison(middle, 0) > 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  const int index = std::max(from, std::min(high, to));
  return index > from && comparison(index, 0) > 0 ? index - 1 : index;
}

// The index of the last element of a sorted list that does not compare above the target, else -1. The list
// must not be empty.
template <class T, class Target, class Comparison>
int BinarySearchLastMatch(const std::vector<T>& list, const Target& target, const Comparison& comparison) {
  const int count = static_cast<int>(list.size());
  int low = 0;
  int high = count - 1;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (comparison(list[middle], target) > 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  const int index = std::clamp(high, 0, count - 1);
  return comparison(list[index], target) > 0 ? index - 1 : index;
}

}  // namespace CommonFunctions

}  // namespace game
