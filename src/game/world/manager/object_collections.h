#pragma once

// Views over the object manager's sets. Composing and walking them allocates nothing, and a selector runs
// only as the walk reaches an entity:
//
//   for (EnemyEntity* enemy : manager.GetObjectsNearExactly(RenderObjectType::Enemy, here, 3)
//                                 .SelectEntity(BattleObjectsSelector{.fromTeam = team})
//                                 .CastEntity<EnemyEntity>()) ...
//
// The loop's body may create, store and destroy entities: the walk skips those that have left and does not
// visit those that have come. A view must not be kept beyond the frame.

#include "game/foundation/types/battle_types.h"
#include "game/world/entity/entity_types.h"

namespace game {

class BattleEntity;
class NearIndex;
class RenderEntity;

// Entities in the order in which they came. An entity is in one such set at most.
class EntitySet {
 public:
  void Add(RenderEntity& entity);
  // Takes it out of whichever set it is in, leaving a gap so that walks keep their place.
  static void Remove(RenderEntity& entity);
  void Clear();
  // Closes the gaps. No walk may be under way.
  void Compact();

  size_t size() const { return count; }
  size_t SlotCount() const { return slots.size(); }
  RenderEntity* At(size_t slot) const { return slot < slots.size() ? slots[slot] : nullptr; }
  // Where the entity is filed here, or SlotCount() when it is not in this set.
  size_t SlotOf(const RenderEntity& entity) const;

  // The walks that the entity in the slot has left: kept beside its place, so that they pass over it without
  // reading it. Each slot starts in every walk.
  bool HasLeft(size_t slot, EntityWalk walk) const {
    return slot < left.size() && (left[slot] & static_cast<uint8_t>(walk)) != 0;
  }
  // The slots and their walks left, side by side and of one length, for a walk that reads them directly. Good
  // until the set next changes.
  RenderEntity* const* SlotData() const { return slots.data(); }
  const uint8_t* LeftData() const { return left.data(); }
  static void Leave(const RenderEntity& entity, EntityWalk walk);
  static void Rejoin(const RenderEntity& entity);

 private:
  std::vector<RenderEntity*> slots;
  std::vector<uint8_t> left;  // by slot, the walks its entity has left
  size_t count = 0;
};

// A list borrowed from a pool, for sorting results or picking among them. Move-only; it goes back by itself.
template <class T>
class PoolListHandle {
 public:
  PoolListHandle() {
    if (Spare().empty()) return;
    list = std::move(Spare().back());
    Spare().pop_back();
  }
  PoolListHandle(PoolListHandle&&) = default;
  ~PoolListHandle() {
    list.clear();
    if (list.capacity() > 0) Spare().push_back(std::move(list));
  }

  template <class Range>
  void AddRange(const Range& items) {
    for (auto&& item : items) list.push_back(item);
  }

  std::vector<T>& List() { return list; }
  std::vector<T>* operator->() { return &list; }
  auto begin() { return list.begin(); }
  auto end() { return list.end(); }

 private:
  static std::vector<std::vector<T>>& Spare() {
    static std::vector<std::vector<T>> spare;
    return spare;
  }

  std::vector<T> list;
};

template <class Source, class Selector>
class ObjectSelectCollection;
template <class T, class Source>
class ObjectCastCollection;

// What every view offers. `View` supplies `Cursor Start()` and `T* Next(Cursor&)`, which answers null at the
// end.
template <class View, class T>
class ObjectCollection {
 public:
  using Item = T;

  // A selector has `bool WhetherSelect(entity)`, or is a function of the entity's pointer.
  template <class Selector>
  ObjectSelectCollection<View, Selector> SelectEntity(Selector selector) const {
    return {Self(), std::move(selector)};
  }
  // An entity of another class throws std::bad_cast.
  template <class Derived>
  ObjectCastCollection<Derived, View> CastEntity() const {
    return ObjectCastCollection<Derived, View>(Self());
  }

  T* First() const { return *begin(); }
  bool IsEmpty() const { return First() == nullptr; }
  int Count() const {
    int count = 0;
    for (auto at = begin(); at != end(); ++at) ++count;
    return count;
  }
  PoolListHandle<T*> Cache() const {
    PoolListHandle<T*> handle;
    handle.AddRange(*this);
    return handle;
  }

  auto begin() const { return Iterator<View>(Self()); }
  std::default_sentinel_t end() const { return {}; }

 private:
  template <class Walked>
  class Iterator {
   public:
    explicit Iterator(const Walked& view) : view(&view), cursor(view.Start()) { ++*this; }
    T* operator*() const { return current; }
    Iterator& operator++() { return current = view->Next(cursor), *this; }
    bool operator==(std::default_sentinel_t) const { return current == nullptr; }

   private:
    const Walked* view;
    typename Walked::Cursor cursor;
    T* current = nullptr;
  };

  const View& Self() const { return static_cast<const View&>(*this); }
};

// The active sets of some object types, one after the other.
class ObjectTypesCollection : public ObjectCollection<ObjectTypesCollection, RenderEntity> {
 public:
  static constexpr size_t kMaxSets = 16;

  struct Cursor {
    size_t set = 0;
    size_t slot = 0;
    std::array<uint32_t, kMaxSets> ends{};
  };

  void Append(const EntitySet& set, size_t type) {
    types.at(count) = type;
    sets.at(count++) = &set;
  }
  // Passes over those that have left the walk, unless the index keeps track of their type in its pass: for a
  // walk after whose visits the index notes where each entity stands.
  ObjectTypesCollection Leaving(EntityWalk walk, const NearIndex* index = nullptr) const {
    ObjectTypesCollection leaving = *this;
    leaving.walk = walk;
    leaving.index = index;
    return leaving;
  }

  Cursor Start() const {
    Cursor cursor;
    for (size_t i = 0; i < count; ++i) cursor.ends[i] = static_cast<uint32_t>(sets[i]->SlotCount());
    return cursor;
  }
  RenderEntity* Next(Cursor& cursor) const;

 private:
  std::array<const EntitySet*, kMaxSets> sets{};
  std::array<size_t, kMaxSets> types{};
  size_t count = 0;
  EntityWalk walk = EntityWalk::None;
  const NearIndex* index = nullptr;
};

// The active set of one object type near a point, in the set's order: the entities of a few buckets of
// the index where it is trusted, or else every one. A selector then decides exactly.
class NearSetCollection : public ObjectCollection<NearSetCollection, RenderEntity> {
 public:
  static constexpr size_t kMaxBuckets = 17;  // 4 by 4 cells and the large entities

  struct Cursor {
    uint32_t next = 0;  // the least slot still to visit
    uint32_t end = 0;
    bool indexed = false;
    uint8_t bucketCount = 0;
    std::array<uint32_t, kMaxBuckets> buckets{};
    std::array<uint32_t, kMaxBuckets> positions{};  // in each bucket, where the last step found its next
  };

  // The range and position are those of the selector that follows.
  NearSetCollection(const EntitySet* set, const NearIndex* index, size_t type, Vec3 position, float range)
      : set(set), index(index), type(type), position(position), range(range) {}

  Cursor Start() const;
  RenderEntity* Next(Cursor& cursor) const;

 private:
  const EntitySet* set;  // null: there is none
  const NearIndex* index;
  size_t type;
  Vec3 position;
  float range;
};

template <class Source, class Selector>
class ObjectSelectCollection
    : public ObjectCollection<ObjectSelectCollection<Source, Selector>, typename Source::Item> {
 public:
  using Cursor = typename Source::Cursor;

  ObjectSelectCollection(Source source, Selector selector)
      : source(std::move(source)), selector(std::move(selector)) {}

  Cursor Start() const { return source.Start(); }
  typename Source::Item* Next(Cursor& cursor) const {
    while (auto* item = source.Next(cursor)) {
      if constexpr (requires { selector.WhetherSelect(item); }) {
        if (selector.WhetherSelect(item)) return item;
      } else if (selector(item)) {
        return item;
      }
    }
    return nullptr;
  }

 private:
  Source source;
  Selector selector;
};

template <class T, class Source>
class ObjectCastCollection : public ObjectCollection<ObjectCastCollection<T, Source>, T> {
 public:
  using Cursor = typename Source::Cursor;

  explicit ObjectCastCollection(Source source) : source(std::move(source)) {}

  Cursor Start() const { return source.Start(); }
  T* Next(Cursor& cursor) const {
    auto* item = source.Next(cursor);
    return item ? &dynamic_cast<T&>(*item) : nullptr;
  }

 private:
  Source source;
};

// Takes the mounted entities within a range. A large one counts from farther away, by its own diagonal.
struct NearObjectsSelector {
  bool WhetherSelect(const RenderEntity* entity) const;

  Vec3 pos{0};
  float range = 0;  // 0: any distance.
  PoolVarient variant = PoolVarient::All;
  bool includeHide = false;
};

// The entity as a battle entity, or null: quicker than a cast for the monsters, heroes and bullets that a
// fight is full of, and that its queries ask about at every step.
const BattleEntity* AsFighter(const RenderEntity* entity);
inline BattleEntity* AsFighter(RenderEntity* entity) {
  return const_cast<BattleEntity*>(AsFighter(static_cast<const RenderEntity*>(entity)));
}

// Takes the battle entities that oppose a team, or else those that belong to it.
struct BattleObjectsSelector {
  bool WhetherSelect(const RenderEntity* entity) const;

  Team fromTeam = Team::Undefined;  // Undefined: any team.
  bool includeDead = false;
  bool getTeammates = false;
};

using NearObjects = ObjectSelectCollection<NearSetCollection, NearObjectsSelector>;
using NearBattleObjects = ObjectSelectCollection<NearObjects, BattleObjectsSelector>;

}  // namespace game
