#pragma once

// Buckets the active entities of a type by where they stand, so that a query for those within a range looks
// at a few buckets in place of the whole set. It answers what a walk of the set would, in the set's order.
//
// It is built at the second query of a type in a hook pass of the manager (the first walks the set), and
// trusted only during that pass: an entity that moves is put into its new bucket, and its position noted,
// after its own hook has run and whenever it is moved through the entity. A query passes over an entity that
// the index saw out of its range without reading the entity itself. Outside a pass (routines, contacts,
// tests) queries walk the whole set. The buckets keep their capacity, so after the first frames neither
// building nor querying allocates.

#include "game/world/manager/object_collections.h"

namespace game {

// The last of a walk's three stages of asking ahead, one entity before its turn: the view's object and
// transform, which the handles asked for two places ahead now lead to. Each walk reads an entity's place, and
// the transform is where a mounted one keeps it.
void PrefetchViewObjects(const RenderEntity& entity);

class NearIndex {
 public:
  // A cell is this many world units wide; a query spanning more cells than a cursor holds walks the set.
  static constexpr float kCellSize = 4;
  static constexpr uint32_t kBucketCount = 1024;          // a power of two
  static constexpr uint32_t kLargeBucket = kBucketCount;  // large entities, a candidate for every query
  static constexpr uint32_t kNoBucket = UINT32_MAX;

  void BeginPass();
  void EndPass() { live = false; }
  uint64_t LivePass() const { return live ? pass : 0; }
  // Whether the type's buckets, built in this pass, note where the set's entities stand.
  bool Tracks(size_t type, const EntitySet& set) const {
    return live && type < grids.size() && grids[type] && grids[type]->pass == pass &&
           grids[type]->set == &set;
  }
  // After something may have moved it; `set` and `slot` are where the entity is filed.
  void Rebin(const RenderEntity& entity, const EntitySet* set, size_t slot);

  // Fills the cursor's buckets for the box around `position`; false when the set must be walked whole.
  bool Prepare(const EntitySet& set, size_t type, Vec2 position, float range,
               NearSetCollection::Cursor& cursor) const;
  // The least slot from `after` on among the cursor's buckets, or `end` when there is none. `after` only
  // grows from one call to the next.
  uint32_t NextSlot(size_t type, NearSetCollection::Cursor& cursor, uint32_t after, uint32_t end) const;
  // Lists, in order, the slots that a cursor prepared for the same query would visit if nothing changed on
  // the way; false when the set must be walked whole.
  bool SlotsNear(const EntitySet& set, size_t type, Vec3 position, float range,
                 std::vector<uint32_t>& slots) const;
  // Whether the entity in the slot stood farther than `range` from `position` when last seen, in the
  // selector's own measure; false when the index does not know, as for a large entity.
  bool SeenBeyond(size_t type, uint32_t slot, Vec3 position, float range) const;

 private:
  struct TypeGrid {
    uint64_t pass = 0;  // the pass it was built in
    const EntitySet* set = nullptr;
    uint64_t askedPass = 0;  // the pass it was last asked about unbuilt, and for which set
    const EntitySet* askedSet = nullptr;
    uint32_t builtEnd = 0;  // slots from here on came after the build and are walked one by one
    std::vector<uint32_t> bucketOfSlot;
    std::vector<Vec3> positionOfSlot;            // where it was last seen, unless it is large
    std::vector<std::vector<uint32_t>> buckets;  // slots, ascending; the last is kLargeBucket
    std::vector<uint32_t> used;                  // buckets that hold something
  };

  // Notes where it stands, unless it is large.
  static uint32_t See(const RenderEntity& entity, Vec3& position);
  static uint32_t LowerBoundFrom(const std::vector<uint32_t>& slots, uint32_t from, uint32_t after);
  static int CellOf(float coordinate);
  static uint32_t Hash(int x, int y);
  // Null for the first query of a pass, which walks the set.
  TypeGrid* Built(size_t type, const EntitySet& set) const;
  static void Insert(TypeGrid& grid, uint32_t bucket, uint32_t slot);

  bool live = false;
  uint64_t pass = 0;
  mutable std::vector<std::unique_ptr<TypeGrid>> grids;  // by object type, made as first queried
};

}  // namespace game
