#include "game/world/manager/object_collections.h"

#include "game/world/battle/battle_entity.h"

namespace game {

void EntitySet::Add(RenderEntity& entity) {
  if (entity.filing.activeSet == this) return;
  Remove(entity);
  entity.filing.activeSet = this;
  entity.filing.activeSlot = slots.size();
  slots.push_back(&entity);
  ++count;
}

void EntitySet::Remove(RenderEntity& entity) {
  EntitySet* set = std::exchange(entity.filing.activeSet, nullptr);
  if (!set) return;
  set->slots[entity.filing.activeSlot] = nullptr;
  --set->count;
}

void EntitySet::Clear() {
  for (RenderEntity* entity : slots) {
    if (entity) Remove(*entity);
  }
}

void EntitySet::Compact() {
  if (count == slots.size()) return;
  std::erase(slots, nullptr);
  for (size_t slot = 0; slot < slots.size(); ++slot) slots[slot]->filing.activeSlot = slot;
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

bool BattleObjectsSelector::WhetherSelect(const RenderEntity* entity) const {
  const auto* fighter = dynamic_cast<const BattleEntity*>(entity);
  if (!fighter) return false;
  if (fromTeam != Team::Undefined && (fighter->team == fromTeam) != getTeammates) return false;
  return includeDead || !fighter->IsDead();
}

}  // namespace game
