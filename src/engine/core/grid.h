/*
 * Keeps width times height cells in one owned allocation and maps (x, y) to a flat offset. Access
 * by coordinates or by point passes through the bounds check in IndexOf, while begin and end walk
 * the raw block unchecked. Copies duplicate the cells; moves swap them.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace engine {

// A two-dimensional array, indexed (x, y) with y running fastest in memory and in saves. Indexing outside
// it throws. It is a true array for bool too.
template <class T>
class Grid {
 public:
  using value_type = T;

  Grid() = default;
  // Members initialise in declaration order, so size() already sees the clamped sides: Grid(-2, 5)
  // holds no cells. Numbers and bools start as zero and false.
  Grid(int width, int height)
      : width(std::max(width, 0)), height(std::max(height, 0)), cells(std::make_unique<T[]>(size())) {}
  Grid(int width, int height, const T& value) : Grid(width, height) { Fill(value); }
  Grid(const Grid& other) : Grid(other.width, other.height) {
    std::copy(other.begin(), other.end(), begin());
  }
  Grid(Grid&& other) noexcept { *this = std::move(other); }
  // The copy is finished before the swap, so a failed allocation leaves this grid unchanged.
  Grid& operator=(const Grid& other) { return *this = Grid(other); }
  Grid& operator=(Grid&& other) noexcept {
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(cells, other.cells);
    return *this;
  }

  int Width() const { return width; }
  int Height() const { return height; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Fill(const T& value) { std::fill(begin(), end(), value); }

  T& operator()(int x, int y) { return cells[IndexOf(x, y)]; }
  const T& operator()(int x, int y) const { return cells[IndexOf(x, y)]; }

  // Takes any point with members x and y.
  T& operator[](const auto& point) { return (*this)(point.x, point.y); }
  const T& operator[](const auto& point) const { return (*this)(point.x, point.y); }

  size_t size() const { return static_cast<size_t>(width) * height; }
  bool empty() const { return size() == 0; }
  T* begin() { return cells.get(); }
  T* end() { return cells.get() + size(); }
  const T* begin() const { return cells.get(); }
  const T* end() const { return cells.get() + size(); }

  bool operator==(const Grid& other) const {
    // Comparing the sides first tells a 2 by 3 grid from a 3 by 2 one and keeps std::equal within
    // the other's cells.
    return width == other.width && height == other.height && std::equal(begin(), end(), other.begin());
  }

 private:
  size_t IndexOf(int x, int y) const {
    if (!Contains(x, y)) throw std::out_of_range("the cell is outside the grid");
    // With height 3, (2, 1) gives 2 * 3 + 1 = 7.
    return static_cast<size_t>(x) * height + y;
  }

  int width = 0;
  int height = 0;
  std::unique_ptr<T[]> cells;
};

}  // namespace engine
