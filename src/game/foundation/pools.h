#pragma once

#include "game/prelude.h"

namespace game {

// The base of small objects that are recycled instead of freed. An object comes back from the pool
// exactly as it was left, so the caller sets every field that it uses.
template <class T>
class PoolObject {
 public:
  struct Recycle {
    void operator()(T* object) const { pool.emplace_back(object); }
  };
  // Gives its object back to the pool when it lets go of it.
  using Handle = std::unique_ptr<T, Recycle>;

  static Handle PoolNew() {
    if (pool.empty()) return Handle(new T());
    Handle object(pool.back().release());
    pool.pop_back();
    return object;
  }
  static int PoolCount() { return static_cast<int>(pool.size()); }
  // Takes the object out of recycling for good.
  static void Dispose(Handle object) { delete object.release(); }

 private:
  static inline std::vector<std::unique_ptr<T>> pool;
};

// Lends empty lists with room for 64 to 4,096 elements, so that code which rebuilds a mesh every frame
// does not allocate. Lists are filed by capacity, in one group for each power of two.
template <class T>
class LargeListPool {
 public:
  static constexpr int MinCapacityP2 = 6;
  static constexpr int MaxCapacityP2 = 12;
  static constexpr int GroupCount = MaxCapacityP2 - MinCapacityP2 + 1;

  // A lent list that goes back to the pool with its handle.
  struct LargeCollectionHandle {
    explicit LargeCollectionHandle(size_t size) : Value(Get(size)) {}
    LargeCollectionHandle(const LargeCollectionHandle&) = delete;
    LargeCollectionHandle& operator=(const LargeCollectionHandle&) = delete;
    ~LargeCollectionHandle() { Release(std::move(Value)); }

    std::vector<T> Value;
  };

  static LargeCollectionHandle Rent(size_t size) { return LargeCollectionHandle(size); }

  static std::vector<T> Get(size_t size) {
    const int wanted = GetCreateGroupIndex(size);
    std::vector<T> list;
    for (auto& group : std::span(pooledListGroups).subspan(wanted)) {
      if (group.empty()) continue;
      list = std::move(group.back());
      group.pop_back();
      return list;
    }
    list.reserve(size_t{1} << (MinCapacityP2 + wanted));
    return list;
  }

  static void Release(std::vector<T> list) {
    list.clear();
    pooledListGroups[GetReturnGroupIndex(list.capacity())].push_back(std::move(list));
  }

 private:
  static int GroupOfPower(int power) { return std::clamp(power - MinCapacityP2, 0, GroupCount - 1); }
  static int GetCreateGroupIndex(size_t size) {
    return size == 0 ? 0 : GroupOfPower(std::bit_width(size - 1));
  }
  static int GetReturnGroupIndex(size_t capacity) {
    return GroupOfPower(static_cast<int>(std::bit_width(capacity)) - 1);
  }

  static inline std::array<std::vector<std::vector<T>>, GroupCount> pooledListGroups;
};

}  // namespace game
