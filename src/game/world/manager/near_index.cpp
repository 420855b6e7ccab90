#include "game/world/manager/near_index.h"

#include "engine/core/maths.h"
#include "game/world/entity/render_entity.h"

namespace game {
namespace {

constexpr int kMaxQueryCells = 16;

}  // namespace

void PrefetchViewObjects(const RenderEntity& entity) {
  __builtin_prefetch(entity.mountedSceneObject.Target());
  __builtin_prefetch(entity.mountedTransform.Target());
}

NearSetCollection::Cursor NearSetCollection::Start() const {
  Cursor cursor;
  if (!set) return cursor;
  cursor.end = static_cast<uint32_t>(set->SlotCount());
  cursor.indexed = index && index->Prepare(*set, type, position, range, cursor);
  return cursor;
}

// A walk of the whole set waits on memory as the hook passes do, so it asks for the entities a few steps
// ahead: further than those, since it does little with each.
RenderEntity* NearSetCollection::Next(Cursor& cursor) const {
  if (!cursor.indexed) {
    constexpr uint32_t kFetchAhead = 8;
    constexpr uint32_t kFollowAhead = 5;
    constexpr uint32_t kObjectsAhead = 2;
    while (cursor.next < cursor.end) {
      RenderEntity* entity = set->At(cursor.next++);
      if (!entity) continue;
      if (const RenderEntity* ahead = set->At(cursor.next - 1 + kFetchAhead)) ahead->PrefetchFields();
      if (const RenderEntity* ahead = set->At(cursor.next - 1 + kFollowAhead)) ahead->PrefetchView();
      if (const RenderEntity* ahead = set->At(cursor.next - 1 + kObjectsAhead)) PrefetchViewObjects(*ahead);
      return entity;
    }
    return nullptr;
  }
  while (cursor.next < cursor.end) {
    const uint32_t slot = index->NextSlot(type, cursor, cursor.next, cursor.end);
    if (slot >= cursor.end) break;
    cursor.next = slot + 1;
    if (index->SeenBeyond(type, slot, position, range)) continue;
    if (RenderEntity* entity = set->At(slot)) return entity;
  }
  cursor.next = cursor.end;
  return nullptr;
}

void NearIndex::BeginPass() {
  // Counted across managers, so that a number names one pass alone.
  static uint64_t passes = 0;
  live = true;
  pass = ++passes;
}

int NearIndex::CellOf(float coordinate) { return FloorToInt(coordinate / kCellSize); }

uint32_t NearIndex::Hash(int x, int y) {
  return (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) & (kBucketCount - 1);
}

uint32_t NearIndex::See(const RenderEntity& entity, Vec3& position) {
  if (entity.IsLargeObject) return kLargeBucket;
  position = entity.Position();
  return Hash(CellOf(position.x), CellOf(position.y));
}

void NearIndex::Insert(TypeGrid& grid, uint32_t bucket, uint32_t slot) {
  std::vector<uint32_t>& slots = grid.buckets[bucket];
  if (slots.empty()) grid.used.push_back(bucket);
  slots.insert(std::ranges::upper_bound(slots, slot), slot);
  grid.bucketOfSlot[slot] = bucket;
}

NearIndex::TypeGrid* NearIndex::Built(size_t type, const EntitySet& set) const {
  if (grids.size() <= type) grids.resize(type + 1);
  std::unique_ptr<TypeGrid>& made = grids[type];
  if (!made) {
    made = std::make_unique<TypeGrid>();
    made->buckets.resize(kBucketCount + 1);
  }
  TypeGrid& grid = *made;
  if (grid.pass == pass && grid.set == &set) return &grid;
  // A type asked about once in a pass, as the bullets are by the hero's aim, costs less walked than built.
  if (grid.askedPass != pass || grid.askedSet != &set) {
    grid.askedPass = pass;
    grid.askedSet = &set;
    return nullptr;
  }
  for (uint32_t bucket : grid.used) grid.buckets[bucket].clear();
  grid.used.clear();
  grid.pass = pass;
  grid.set = &set;
  grid.builtEnd = static_cast<uint32_t>(set.SlotCount());
  grid.bucketOfSlot.assign(grid.builtEnd, kNoBucket);
  grid.positionOfSlot.resize(grid.builtEnd);
  // In slot order, so that each bucket comes out sorted.
  for (uint32_t slot = 0; slot < grid.builtEnd; ++slot) {
    if (const RenderEntity* entity = set.At(slot))
      Insert(grid, See(*entity, grid.positionOfSlot[slot]), slot);
  }
  return &grid;
}

bool NearIndex::Prepare(const EntitySet& set, size_t type, Vec2 position, float range,
                        NearSetCollection::Cursor& cursor) const {
  if (!live || !(range > 0)) return false;
  // Wide enough not to overflow at the ends of the cells' range.
  const int64_t left = CellOf(position.x - range), right = CellOf(position.x + range);
  const int64_t bottom = CellOf(position.y - range), top = CellOf(position.y + range);
  // Wide queries, and coordinates too far out to count cells of, walk the set.
  if (right - left >= kMaxQueryCells || top - bottom >= kMaxQueryCells ||
      (right - left + 1) * (top - bottom + 1) > kMaxQueryCells) {
    return false;
  }
  const TypeGrid* built = Built(type, set);
  if (!built) return false;
  const TypeGrid& grid = *built;
  const auto add = [&](uint32_t bucket) {
    if (grid.buckets[bucket].empty()) return;
    const auto taken = std::span(cursor.buckets).first(cursor.bucketCount);
    if (std::ranges::find(taken, bucket) == taken.end()) cursor.buckets[cursor.bucketCount++] = bucket;
  };
  for (int64_t x = left; x <= right; ++x) {
    for (int64_t y = bottom; y <= top; ++y) add(Hash(static_cast<int>(x), static_cast<int>(y)));
  }
  add(kLargeBucket);
  return true;
}

uint32_t NearIndex::NextSlot(size_t type, NearSetCollection::Cursor& cursor, uint32_t after,
                             uint32_t end) const {
  const TypeGrid& grid = *grids[type];
  uint32_t best = std::max(after, grid.builtEnd);  // those that came since the build, one by one
  for (size_t i = 0; i < cursor.bucketCount; ++i) {
    const std::vector<uint32_t>& slots = grid.buckets[cursor.buckets[i]];
    const uint32_t at = LowerBoundFrom(slots, cursor.positions[i], after);
    cursor.positions[i] = at;
    if (at < slots.size() && slots[at] < best) best = slots[at];
  }
  return std::min(best, end);
}

bool NearIndex::SlotsNear(const EntitySet& set, size_t type, Vec3 position, float range,
                          std::vector<uint32_t>& slots) const {
  NearSetCollection::Cursor cursor;
  if (!Prepare(set, type, position, range, cursor)) return false;
  const TypeGrid& grid = *grids[type];
  slots.clear();
  for (uint32_t bucket : std::span(cursor.buckets).first(cursor.bucketCount)) {
    for (uint32_t slot : grid.buckets[bucket]) {
      if (!SeenBeyond(type, slot, position, range)) slots.push_back(slot);
    }
  }
  // Each slot is in one bucket at most; those that came after the build are in none.
  std::ranges::sort(slots);
  for (auto slot = grid.builtEnd; slot < set.SlotCount(); ++slot) slots.push_back(slot);
  return true;
}

bool NearIndex::SeenBeyond(size_t type, uint32_t slot, Vec3 position, float range) const {
  const TypeGrid& grid = *grids[type];
  if (slot >= grid.builtEnd) return false;
  const uint32_t bucket = grid.bucketOfSlot[slot];
  return bucket != kLargeBucket && bucket != kNoBucket &&
         LengthSquared(grid.positionOfSlot[slot] - position) > Square(range);
}

// Where `after` would go among the sorted slots, looking first where it went the last time: with `after`
// growing, it is there or further on, unless the bucket has changed since.
uint32_t NearIndex::LowerBoundFrom(const std::vector<uint32_t>& slots, uint32_t from, uint32_t after) {
  const bool stillBelow = from <= slots.size() && (from == 0 || slots[from - 1] < after);
  if (!stillBelow) from = 0;
  if (from < slots.size() && slots[from] >= after) return from;
  return static_cast<uint32_t>(std::lower_bound(slots.begin() + from, slots.end(), after) - slots.begin());
}

void NearIndex::Rebin(const RenderEntity& entity, const EntitySet* set, size_t slot) {
  if (!live) return;
  const auto type = static_cast<size_t>(entity.ObjectType);
  if (type >= grids.size() || !grids[type]) return;
  TypeGrid& grid = *grids[type];
  if (grid.pass != pass || set != grid.set || slot >= grid.builtEnd) return;
  const uint32_t old = grid.bucketOfSlot[slot];
  const uint32_t now = See(entity, grid.positionOfSlot[slot]);
  if (old == now) return;
  if (old != kNoBucket) {
    std::vector<uint32_t>& slots = grid.buckets[old];
    const auto found = std::ranges::lower_bound(slots, static_cast<uint32_t>(slot));
    if (found != slots.end() && *found == slot) slots.erase(found);
  }
  Insert(grid, now, static_cast<uint32_t>(slot));
}

}  // namespace game
