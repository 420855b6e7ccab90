/*
 * Decides, for one boss phase, which way out to take and which attacks and AI states are allowed.
 * Init must run before AllowsAttack is relied on, since it parses attackIds into the two lists
 * read there; until then both are empty and every attack passes. For attacks and states alike, an
 * empty allowed list admits all, and the forbidden list has the last word.
 */
#include "game/ai/boss/boss_phase_setting.h"

#include "engine/reflect/type.h"
#include "engine/render/material.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {

ENGINE_DESCRIBE(BossPhaseChange) {
  type.Base<WeightObject>();
  ENGINE_FIELDS(hp, hurtAnimation, ai, attackId, isByAnimationEvent, toPhase);
}

ENGINE_DESCRIBE(BossPhaseSetting) {
  ENGINE_FIELDS(phase, isInvincible, note, animationPrefix, skin, material, passives, ais, invalidAis,
                attackIds, changes, showingObjsInTime, showingObjs, hideingObjs, attackTrailAsset,
                weaponType);
}

void BossPhaseSetting::Init() {
  // Cleared first, so that running Init again does not add the ids twice.
  attackIdArray.clear();
  attackIdInvalidArray.clear();
  CommonFunctions::StringToArrayWithNegative(attackIds, attackIdArray, attackIdInvalidArray);
}

const BossPhaseChange* BossPhaseSetting::FindChange(
    const std::function<bool(const BossPhaseChange&)>& match) const {
  std::vector<const BossPhaseChange*> found;
  for (const BossPhaseChange& change : changes) {
    if (match(change)) found.push_back(&change);
  }
  if (found.empty()) return nullptr;
  if (found.size() == 1) return found.front();
  return CommonFunctions::RandomWeightElement(found);
}

bool BossPhaseSetting::AllowsAttack(int attackIndex) const {
  // Indexes start at 0, ids at 1. With "1,2,3-2", index 1 is id 2: in the allowed list, yet
  // refused by the forbidden one.
  const int id = attackIndex + 1;
  if (!attackIdArray.empty() && std::ranges::find(attackIdArray, id) == attackIdArray.end()) return false;
  return std::ranges::find(attackIdInvalidArray, id) == attackIdInvalidArray.end();
}

bool BossPhaseSetting::AllowsState(AIState state) const {
  if (!ais.empty() && std::ranges::find(ais, state) == ais.end()) return false;
  return std::ranges::find(invalidAis, state) == invalidAis.end();
}

}  // namespace game
