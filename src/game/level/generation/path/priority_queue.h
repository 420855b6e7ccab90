#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game {

// A binary min-heap that keeps its memory. Unlike std::priority_queue it settles ties the same way with every
// standard library, which keeps paths reproducible.
template <class T>
class PriorityQueue {
 public:
  explicit PriorityQueue(size_t capacity = 128) { data.reserve(capacity < 1 ? 128 : capacity); }

  size_t Count() const { return data.size(); }
  const T& Peek() const { return data.front(); }
  void Clear() { data.clear(); }

  void Enqueue(T item) {
    data.push_back(std::move(item));
    for (size_t child = data.size() - 1; child > 0;) {
      const size_t parent = (child - 1) / 2;
      if (!(data[child] < data[parent])) break;
      std::swap(data[child], data[parent]);
      child = parent;
    }
  }

  T Dequeue() {
    std::swap(data.front(), data.back());
    T least = std::move(data.back());
    data.pop_back();
    for (size_t parent = 0, child = 1; child < data.size(); parent = child, child = 2 * parent + 1) {
      if (child + 1 < data.size() && data[child + 1] < data[child]) ++child;
      if (!(data[child] < data[parent])) break;
      std::swap(data[child], data[parent]);
    }
    return least;
  }

  // No item above either of its children: the heap holds its order.
  bool IsConsistent() const {
    for (size_t parent = 0; parent < data.size(); ++parent) {
      for (size_t child = 2 * parent + 1; child <= 2 * parent + 2 && child < data.size(); ++child) {
        if (data[child] < data[parent]) return false;
      }
    }
    return true;
  }

  // The items as they are stored, each followed by a blank, then their count.
  std::string ToString() const {
    std::string text;
    for (const T& item : data) text += fmt::format("{} ", item);
    return text + fmt::format("count = {}", data.size());
  }

  // In storage order, not in the order of priority.
  auto begin() const { return data.begin(); }
  auto end() const { return data.end(); }

 private:
  std::vector<T> data;
};

// The same heap; ours grows already.
template <class T>
using PriorityQueueList = PriorityQueue<T>;

}  // namespace game
