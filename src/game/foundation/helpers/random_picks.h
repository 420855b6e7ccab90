#pragma once

#include "game/foundation/weight_object.h"

namespace game {

// Picks from the game's generator. A run repeats from its seed only because each of these makes a
// fixed number of draws in a fixed order. Weighted lists may hold entries or pointers to entries.
namespace CommonFunctions {

namespace detail {

template <class T>
auto& Entry(T& element) {
  if constexpr (requires { element->weight; })
    return *element;
  else
    return element;
}

template <class List>
int TotalWeight(const List& list) {
  int total = 0;
  for (const auto& element : list) total += Entry(element).weight;
  return total;
}

// The last entry takes whatever is left, so a list whose weights are all 0 still gives a pick.
template <class List>
size_t DrawWeightedIndex(const List& list, int total) {
  int rest = Random::Range(0, total);
  size_t index = 0;
  while (index + 1 < list.size() && rest >= Entry(list[index]).weight) rest -= Entry(list[index++]).weight;
  return index;
}

int ScaleWeight(int weight, float factor);

}  // namespace detail

// A default value for an empty collection, without a draw.
template <std::ranges::forward_range Range>
std::ranges::range_value_t<Range> RandomElement(const Range& range) {
  const int count = static_cast<int>(std::ranges::distance(range));
  if (count == 0) return {};
  return *std::ranges::next(std::ranges::begin(range), Random::Range(0, count));
}

// Both indices are included.
template <class T>
T RandomElement(const std::vector<T>& list, int from, int to) {
  return list.empty() ? T{} : list.at(Random::Range(from, to + 1));
}

// Distinct elements, in the order drawn.
template <class T>
std::vector<T> RandomElements(std::vector<T> list, int count) {
  std::vector<T> picked;
  while (std::ssize(picked) < count && !list.empty()) {
    const auto drawn = list.begin() + Random::Range(0, static_cast<int>(list.size()));
    picked.push_back(std::move(*drawn));
    list.erase(drawn);
  }
  return picked;
}

// Points at the picked entry, or is null for an empty list.
template <class List>
auto* RandomWeightElement(List& list) {
  return list.empty() ? nullptr
                      : &detail::Entry(list[detail::DrawWeightedIndex(list, detail::TotalWeight(list))]);
}

// First removes the lightest entries, `drop` being their share, from the caller's list.
template <class T>
auto* RandomWeightElement(std::vector<T>& list, float drop) {
  if (drop > 0) {
    std::ranges::stable_sort(list, {}, [](const T& element) { return detail::Entry(element).weight; });
    list.erase(list.begin(),
               list.begin() + FloorToInt(static_cast<float>(list.size()) * std::min(drop, 1.f)));
  }
  return RandomWeightElement(list);
}

// Distinct entries in the order drawn. Asking for all of them gives the list as it is, without a draw.
template <class T>
std::vector<T> RandomWeightElements(std::vector<T> list, int count) {
  if (count >= std::ssize(list)) return list;
  std::vector<T> picked;
  int total = detail::TotalWeight(list);
  while (std::ssize(picked) < count) {
    const auto drawn = list.begin() + detail::DrawWeightedIndex(list, total);
    total -= detail::Entry(*drawn).weight;
    picked.push_back(std::move(*drawn));
    list.erase(drawn);
  }
  return picked;
}

template <class T>
void Shuffle(std::vector<T>& list) {
  const int count = static_cast<int>(list.size());
  for (int i = 0; i + 1 < count; ++i) {
    const int j = Random::Range(i, count);
    if (j != i) std::swap(list[i], list[j]);
  }
}

// One shuffled list in which each given list weighs its ratio of the whole. The given entries keep their new
// weights.
template <class T>
std::vector<T> MergeWeightList(const std::vector<float>& ratios, std::vector<std::vector<T>>& lists) {
  constexpr float kPrecision = 10;
  std::vector<int64_t> totals(lists.size());
  for (size_t i = 0; i < lists.size(); ++i) {
    for (const T& element : lists[i]) totals[i] += detail::Entry(element).weight;
  }
  const auto grand = static_cast<float>(std::accumulate(totals.begin(), totals.end(), int64_t{0}));
  std::vector<T> merged;
  for (size_t i = 0; i < lists.size(); ++i) {
    const float factor =
        (i < ratios.size() ? ratios[i] : 0) * grand / static_cast<float>(totals[i]) * kPrecision;
    if (factor <= 0) continue;
    for (T& element : lists[i]) {
      detail::Entry(element).weight = detail::ScaleWeight(detail::Entry(element).weight, factor);
      merged.push_back(element);
    }
  }
  Shuffle(merged);
  return merged;
}

// A range whose minimum lies above its maximum wraps past 1, as hues do.
float RandomColorChannel(float min, float max);

}  // namespace CommonFunctions

}  // namespace game
