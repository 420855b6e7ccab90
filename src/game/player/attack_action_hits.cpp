// What one action has hit, and which effects it has already put on whom.
#include "game/player/attack_action_status.h"
#include "game/world/battle/battle_entity.h"

namespace game {

// Keeps an action's lists of struck targets and applied effects, each searched before an append so
// that an entry is stored once, with targets compared by the pointer their Ref yields.
void AttackActionStatus::RecordHit(BattleEntity* target) {
  if (target && !CheckHaveHit(target)) hittedTargets.emplace_back(target);
}

bool AttackActionStatus::CheckHaveHit(BattleEntity* target) const {
  return std::ranges::any_of(hittedTargets,
                             [&](const Ref<BattleEntity>& hit) { return hit.Get() == target; });
}

// Target, effect id and source together form the key, so the same effect from another `related`
// gets an entry of its own.
void AttackActionStatus::RecordAddEffect(BattleEntity* target, int effectId, const void* related) {
  if (!CheckHaveAddEffect(target, effectId, related)) effectedTargets.push_back({target, effectId, related});
}

bool AttackActionStatus::CheckHaveAddEffect(BattleEntity* target, int effectId, const void* related) const {
  return std::ranges::any_of(effectedTargets, [&](const AddedEffect& added) {
    return added.target.Get() == target && added.effectId == effectId && added.related == related;
  });
}

}  // namespace game
