#pragma once

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/flow/game_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/support/bare_level.h"

namespace game::fight {

// A level that is under way, without a map: roles move only while one is.
inline ClockLevel& StartLevel() {
  auto& level = engine::SceneObject::Create("Level").AddComponent<ClockLevel>();
  level.CurrentPhase = GameController::Phase::Game;
  return level;
}

// As the commander's thinking does: it lets go of the shots that have ended.
inline void ForgetEndedShots(AiCommander& ai) {
  struct Forgetter : AiCommander {
    using AiCommander::CheckBulletsRealEnd;
  };
  (ai.*&Forgetter::CheckBulletsRealEnd)();
}

inline bool CanShoot(const EnemyEntity& archer) {
  return std::ranges::any_of(archer.attackSettings, [](const AttackSettingPtr& setting) {
    return setting->type == AttackType::Shoot && setting->bullet;
  });
}

// Makes the monster's first shot through its commander's own way, so the bullet is wired as in a fight, and
// sends it straight up. Null when the monster has no shot.
inline BulletEntity* ShootUp(EnemyEntity& archer) {
  struct ShotMaker : AiCommander {
    using AiCommander::BulletPlacement;
    using AiCommander::CreateBullet;
  };
  const auto shot = std::ranges::find_if(archer.attackSettings, [](const AttackSettingPtr& setting) {
    return setting->type == AttackType::Shoot && setting->bullet;
  });
  if (shot == archer.attackSettings.end() || !archer.usingAiCommander) return nullptr;
  BulletEntity* (AiCommander::*create)(const ShotMaker::BulletPlacement&, const AttackSettingPtr&) =
      &ShotMaker::CreateBullet;
  BulletEntity* bullet = (archer.usingAiCommander->*create)({.shootPos = {0, 0.5f}}, *shot);
  if (!bullet) return nullptr;
  bullet->SetEulerAngles({0, 0, 0});
  bullet->Go();
  return bullet;
}

}  // namespace game::fight
