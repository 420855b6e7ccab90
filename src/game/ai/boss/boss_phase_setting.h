#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/template.h"
#include "game/foundation/types/ai_state.h"
#include "game/foundation/types/item_types.h"
#include "game/foundation/weight_object.h"

namespace engine {
class Material;
}

namespace game {

// One way out of a boss's phase: by health, by entering an AI state or by starting an attack.
struct BossPhaseChange : WeightObject {
  ENGINE_RECORD(BossPhaseChange)

  int hp = 0;  // percent of the maximum; 0 when health plays no part
  std::string hurtAnimation;
  AIState ai = AIState::Idle;
  int attackId = 0;                 // the attack's index + 1
  bool isByAnimationEvent = false;  // on the event ChangePhase, not at the start of the state or attack
  BossPhase toPhase = BossPhase::None;
};

// How a boss looks and what it may do during one phase.
struct BossPhaseSetting {
  ENGINE_RECORD(BossPhaseSetting)

  // Parses attackIds.
  void Init();
  // One of the matching changes, by weight, or null.
  const BossPhaseChange* FindChange(const std::function<bool(const BossPhaseChange&)>& match) const;
  bool AllowsAttack(int attackIndex) const;
  bool AllowsState(AIState state) const;

  BossPhase phase = BossPhase::None;
  bool isInvincible = false;
  std::string note;
  std::string animationPrefix;
  std::string skin;  // empty: keep
  AssetRef<Material> material;
  std::vector<int> passives;
  std::vector<AIState> ais;  // empty: all
  std::vector<AIState> invalidAis;
  std::string attackIds;  // "1,2,3-2": the allowed ids (none: all), then the forbidden ones
  std::vector<BossPhaseChange> changes;
  float showingObjsInTime = 0;
  std::vector<Ref<SceneObject>> showingObjs;
  std::vector<Ref<SceneObject>> hideingObjs;
  AssetRef<Template> attackTrailAsset;
  WeaponType weaponType = WeaponType::None;  // None: keep

 private:
  std::vector<int> attackIdArray;
  std::vector<int> attackIdInvalidArray;
};

}  // namespace game
