#pragma once

#include "game/foundation/types/audio_use_type.h"
#include "game/roles/views/role_controller.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class AiCommander;
class EnemyEntity;
class NetworkCommander;
struct SkeletonAttackTrails;
struct AttackSetting;

// The view of a monster, with all that its designer sets: AI, attacks and sounds.
class Enemy : public RoleController {
  ENGINE_CLASS(Enemy)

  EnemyEntity* Entity() const;
  // Its size: as set, or else that of its hurt area.
  float Radius() const { return radius; }
  void KillThis();

  // Adds the rows that all enemies share, and makes a hurt area when the template names none.
  void InitProperties() override;
  std::unique_ptr<RenderEntity> CreateEntity() override;
  std::vector<AssetRef<Template>> GetAssetReferences() const override;
  void OnCreate() override;

  // These three count where the monster table says nothing.
  int attack = 1;
  int hp = 1;
  int freezeTemplate = 1;

  std::shared_ptr<AiCommander> aiCommander;  // Each entity gets a clone.
  std::shared_ptr<NetworkCommander> netCommander;
  float attackWeight = 1;  // against the limit on enemies that attack at once
  std::vector<std::shared_ptr<AttackSetting>> attackSettings;
  std::vector<int> initAddingEffects;
  AssetRef<SkeletonAttackTrails> attackTrailsData;
  float size = 0;  // 0: the radius of its hurt area.

  AudioUseType randomAudio = AudioUseType::None;
  float randomAudioIntervalMin = 0;
  float randomAudioIntervalMax = 0;
  AudioUseType deadAudio = AudioUseType::None;
  float deadAudioPlayRate = 0;  // 0: always.
  AudioUseType stepAudio = AudioUseType::None;

  Ref<SpriteRenderer> roleLightSprite;

 private:
  void CreateHurtArea();

  Ref<SceneObject> hurtArea;
  float radius = 1;
};

}  // namespace game
