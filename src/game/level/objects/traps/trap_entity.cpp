/*
 * Tells which colliders count as characters, and deals a trap's damage to the role behind a
 * collider, with one fixed freeze and a hit sound at the victim that is quieter for anyone but a
 * player.
 */
#include "game/level/objects/traps/trap_entity.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "game/foundation/game_functions.h"
#include "game/fx/audio/audio_manager.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

constexpr float kFreezeTime = 0.5f;
constexpr int kFreezeLevel = 2;
constexpr float kEnemyHitVolume = 0.6f;

}  // namespace

ENGINE_DESCRIBE(TrapEntity) { type.Base<RenderEntity>(); }

bool IsCharacterCollider(const Collider& collider) {
  const SceneObjectType kind = GameFunctions::GetSceneObjectType(&collider);
  return kind == SceneObjectType::Player || kind == SceneObjectType::Enemy;
}

void TrapEntity::Hurt(Collider& victim, int damage, AttackArea* attackArea, AudioUseType sound) {
  // The role may sit on a parent of the collider, so parents are searched too; when there is none,
  // neither damage nor sound follows.
  auto* role = FindEntityInParent<RoleEntity>(&victim);
  if (role == nullptr) return;
  role->TakeDamage(damage, {.freezeTime = kFreezeTime,
                            .freezeLevel = kFreezeLevel,
                            .attacker = mountedSceneObject,
                            .attackArea = attackArea});
  AudioManager::PlayRandomSfx(sound, victim.GetTransform().Position2D(),
                              dynamic_cast<PlayerEntity*>(role) ? 1 : kEnemyHitVolume);
}

}  // namespace game
