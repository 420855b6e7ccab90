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
  // Without `disposing` the object goes back to the pool; with it, out of recycling for good.
  static void Dispose(Handle object, bool disposing) {
    if (disposing)
      delete object.release();
    else
      object.reset();
  }
  static void Dispose(Handle object) { Dispose(std::move(object), /*disposing=*/true); }

 private:
  static inline std::vector<std::unique_ptr<T>> pool;
};

template <class TCollection>
class LargeCollectionPool;

// A lent collection that goes back to its pool when disposed of, at the latest when the handle ends.
template <class TCollection>
class LargeCollectionHandle {
 public:
  LargeCollectionHandle(LargeCollectionPool<TCollection>& pool, int size, TCollection*& obj)
      : pool_(&pool), obj_(pool.Get(size)) {
    obj = &obj_;
  }
  LargeCollectionHandle(const LargeCollectionHandle&) = delete;
  LargeCollectionHandle& operator=(const LargeCollectionHandle&) = delete;
  ~LargeCollectionHandle() { Dispose(); }

  TCollection& Value() { return obj_; }
  // Once only: a second call finds nothing to give back.
  void Dispose() {
    if (!pool_) return;
    std::exchange(pool_, nullptr)->Release(std::move(obj_));
  }

 private:
  LargeCollectionPool<TCollection>* pool_;
  TCollection obj_;
};

// Lends collections with room for 64 to 4,096 elements, so that code which rebuilds a mesh every frame does
// not allocate. Collections are filed by capacity, in one group for each power of two.
template <class TCollection>
class LargeCollectionPool {
 public:
  static constexpr int MinCapacityP2 = 6;
  static constexpr int MaxCapacityP2 = 12;
  static constexpr int GroupCount = MaxCapacityP2 - MinCapacityP2 + 1;

  LargeCollectionPool(std::function<TCollection(int)> fcCreateCollection,
                      std::function<void(TCollection&)> fcResetCollection,
                      std::function<int(const TCollection&)> fcGetCollectionCapacity)
      : fcCreateCollection(std::move(fcCreateCollection)),
        fcResetCollection(std::move(fcResetCollection)),
        fcGetCollectionCapacity(std::move(fcGetCollectionCapacity)) {}

  // A request above 4,096 gets a collection of 4,096, which a list outgrows on its own.
  TCollection Get(int size) {
    const int wanted = GetCreateGroupIndex(size);
    for (auto& group : std::span(pooledListGroups).subspan(wanted)) {
      if (group.empty()) continue;
      TCollection obj = std::move(group.back());
      group.pop_back();
      return obj;
    }
    return fcCreateCollection(1 << (MinCapacityP2 + wanted));
  }

  // Filed under the capacity it has now, which may have grown while it was lent.
  void Release(TCollection obj) {
    fcResetCollection(obj);
    auto& group = pooledListGroups[GetReturnGroupIndex(fcGetCollectionCapacity(obj))];
    if (group.capacity() == 0) group.reserve(3);
    group.push_back(std::move(obj));
  }

  LargeCollectionHandle<TCollection> Rent(int size, TCollection*& obj) { return {*this, size, obj}; }

 private:
  static int GroupOfPower(int power) { return std::clamp(power - MinCapacityP2, 0, GroupCount - 1); }
  static int GetCreateGroupIndex(int size) {
    return size <= 1 ? 0 : GroupOfPower(std::bit_width(static_cast<unsigned>(size - 1)));
  }
  static int GetReturnGroupIndex(int capacity) {
    return capacity < 1 ? 0
                        : GroupOfPower(static_cast<int>(std::bit_width(static_cast<unsigned>(capacity))) - 1);
  }

  std::array<std::vector<TCollection>, GroupCount> pooledListGroups;
  std::function<TCollection(int)> fcCreateCollection;
  std::function<void(TCollection&)> fcResetCollection;
  std::function<int(const TCollection&)> fcGetCollectionCapacity;
};

// Lends empty lists: a list given back is emptied and keeps its capacity.
template <class T>
class LargeListPool {
 public:
  using List = std::vector<T>;

  static LargeCollectionPool<List>& Instance() {
    static LargeCollectionPool<List> instance(CreateCollection, ClearCollection, GetCollectionCapacity);
    return instance;
  }
  static List Get(size_t size) { return Instance().Get(static_cast<int>(std::min<size_t>(size, INT_MAX))); }
  static void Release(List list) { Instance().Release(std::move(list)); }
  static LargeCollectionHandle<List> Rent(int size, List*& obj) { return Instance().Rent(size, obj); }

  static List CreateCollection(int capacity) {
    List list;
    list.reserve(static_cast<size_t>(capacity));
    return list;
  }
  static void ClearCollection(List& list) { list.clear(); }
  static int GetCollectionCapacity(const List& list) {
    return static_cast<int>(std::min<size_t>(list.capacity(), INT_MAX));
  }
};

// Lends arrays of default elements; an array given back keeps its contents. Ask for no more than 4,096.
template <class T>
class LargeArrayPool {
 public:
  using Array = std::vector<T>;  // never resized while lent

  static LargeCollectionPool<Array>& Instance() {
    static LargeCollectionPool<Array> instance(CreateCollection, ClearCollection, GetCollectionCapacity);
    return instance;
  }
  static Array Get(int size) { return Instance().Get(size); }
  static void Release(Array array) { Instance().Release(std::move(array)); }
  static LargeCollectionHandle<Array> Rent(int size, Array*& obj) { return Instance().Rent(size, obj); }

  static Array CreateCollection(int length) { return Array(static_cast<size_t>(length)); }
  static void ClearCollection(Array&) {}
  static int GetCollectionCapacity(const Array& array) { return static_cast<int>(array.size()); }
};

// An array rented from a shared pool of arrays, given back unemptied when disposed of or when it ends.
template <class T>
class ArrayObject {
 public:
  ArrayObject(const ArrayObject&) = delete;
  ArrayObject& operator=(const ArrayObject&) = delete;
  ~ArrayObject() { Dispose(); }

  // At least `size` elements, of whatever values they were given back with.
  static ArrayObject Rent(int size, std::vector<T>*& array) { return ArrayObject(size, array); }
  void Dispose() {
    if (std::exchange(rented, false)) Shared().push_back(std::move(obj));
  }

  std::vector<T> obj;

 private:
  ArrayObject(int size, std::vector<T>*& array) {
    auto& shared = Shared();
    const auto fits = std::ranges::find_if(shared, [size](const auto& a) { return std::ssize(a) >= size; });
    if (fits != shared.end()) {
      obj = std::move(*fits);
      shared.erase(fits);
    } else {
      obj.resize(static_cast<size_t>(std::max(size, 0)));
    }
    array = &obj;
  }
  static std::vector<std::vector<T>>& Shared() {
    static std::vector<std::vector<T>> shared;
    return shared;
  }

  bool rented = true;
};

}  // namespace game
