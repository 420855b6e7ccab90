#include "game/world/manager/object_collections.h"

#include "game/world/battle/battle_entity.h"
#include "game/world/manager/fighter_kinds.h"
#include "game/world/manager/near_index.h"

namespace game {

void EntitySet::Add(RenderEntity& entity) {
  if (entity.filing.activeSet == this) return Rejoin(entity);
  Remove(entity);
  entity.filing.activeSet = this;
  entity.filing.activeSlot = slots.size();
  slots.push_back(&entity);
  left.push_back(0);
  ++count;
}

void EntitySet::Remove(RenderEntity& entity) {
  EntitySet* set = std::exchange(entity.filing.activeSet, nullptr);
  if (!set) return;
  set->slots[entity.filing.activeSlot] = nullptr;
  set->left[entity.filing.activeSlot] = 0;
  --set->count;
}

void EntitySet::Leave(const RenderEntity& entity, EntityWalk walk) {
  if (EntitySet* set = entity.filing.activeSet)
    set->left[entity.filing.activeSlot] |= static_cast<uint8_t>(walk);
}

void EntitySet::Rejoin(const RenderEntity& entity) {
  if (EntitySet* set = entity.filing.activeSet) set->left[entity.filing.activeSlot] = 0;
}

size_t EntitySet::SlotOf(const RenderEntity& entity) const {
  return entity.filing.activeSet == this ? entity.filing.activeSlot : slots.size();
}

void EntitySet::Clear() {
  for (RenderEntity* entity : slots) {
    if (entity) Remove(*entity);
  }
}

void EntitySet::Compact() {
  if (count == slots.size()) return;
  size_t kept = 0;
  for (size_t slot = 0; slot < slots.size(); ++slot) {
    if (!slots[slot]) continue;
    slots[kept] = slots[slot];
    left[kept] = left[slot];
    slots[kept]->filing.activeSlot = kept;
    ++kept;
  }
  slots.resize(kept);
  left.resize(kept);
}

// A walk over every active entity waits on memory far more than it computes, so it asks for the entities a
// few steps ahead early: first their own fields, then, once those are in, what their views' handles point at,
// and last what those handles lead to.
RenderEntity* ObjectTypesCollection::Next(Cursor& cursor) const {
  constexpr size_t kFetchAhead = 4;
  constexpr size_t kFollowAhead = 2;
  constexpr size_t kObjectsAhead = 1;
  for (; cursor.set < count; ++cursor.set, cursor.slot = 0) {
    const EntitySet& set = *sets[cursor.set];
    // Only the hooks build the index, between two calls.
    const bool tracked = index && index->Tracks(types[cursor.set], set);
    const uint8_t passing = static_cast<uint8_t>(tracked ? EntityWalk::None : walk);
    // Read afresh at every call: a visit may add to the set, which moves its arrays. Slots past the end at
    // the start came during the walk and are not visited, but may be asked for ahead.
    RenderEntity* const* slots = set.SlotData();
    const uint8_t* left = set.LeftData();
    const size_t size = set.SlotCount();
    const size_t end = std::min<size_t>(cursor.ends[cursor.set], size);
    const auto walked = [&](size_t slot) {
      return slot < size && slots[slot] && (left[slot] & passing) == 0;
    };
    while (cursor.slot < end) {
      const size_t slot = cursor.slot++;
      RenderEntity* entity = slots[slot];
      if (!entity || (left[slot] & passing) != 0) continue;
      if (walked(slot + kFetchAhead)) slots[slot + kFetchAhead]->PrefetchFields();
      if (walked(slot + kFollowAhead)) slots[slot + kFollowAhead]->PrefetchView();
      if (walked(slot + kObjectsAhead)) PrefetchViewObjects(*slots[slot + kObjectsAhead]);
      return entity;
    }
  }
  return nullptr;
}

bool NearObjectsSelector::WhetherSelect(const RenderEntity* entity) const {
  if (!entity || !entity->IsMounted()) return false;
  if (variant != PoolVarient::All && variant != entity->Varient) return false;
  if (range != 0) {
    const float reach = entity->IsLargeObject ? range + Length(entity->GetLocalRange().Size()) : range;
    if (LengthSquared(entity->Position() - pos) > Square(reach)) return false;
  }
  return includeHide || !entity->IsHide();
}

namespace {

// The monsters, bullets and heroes: a handful of kinds, looked up at every step of a fight.
std::vector<std::pair<const std::type_info*, FighterKinds::Cast>>& Kinds() {
  static std::vector<std::pair<const std::type_info*, FighterKinds::Cast>> kinds;
  return kinds;
}

}  // namespace

bool FighterKinds::Add(const std::type_info& kind, Cast cast) {
  Kinds().emplace_back(&kind, cast);
  return true;
}

FighterKinds::Cast FighterKinds::Find(const std::type_info& kind) {
  for (const auto& [told, cast] : Kinds()) {
    if (*told == kind) return cast;
  }
  return nullptr;
}

const BattleEntity* AsFighter(const RenderEntity* entity) {
  if (!entity) return nullptr;
  // A cast would compare names along the class's bases.
  if (const FighterKinds::Cast cast = FighterKinds::Find(typeid(*entity))) return cast(entity);
  return dynamic_cast<const BattleEntity*>(entity);
}

bool BattleObjectsSelector::WhetherSelect(const RenderEntity* entity) const {
  const BattleEntity* fighter = AsFighter(entity);
  if (!fighter) return false;
  if (fromTeam != Team::Undefined && (fighter->team == fromTeam) != getTeammates) return false;
  return includeDead || !fighter->IsDead();
}

}  // namespace game
