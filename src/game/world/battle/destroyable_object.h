#pragma once

#include "game/foundation/types/audio_use_type.h"
#include "game/world/battle/battle_object.h"

namespace engine {
class Collider;
class Sound;
class Sprite;
}  // namespace engine

namespace game {

// How a prop stacks with others.
ENGINE_ENUM(ObjectOverlapType, Normal, Top, Bottom, Alone);

// The view of a breakable prop: how much it takes, how it looks, and what it leaves behind.
class DestroyableObject : public BattleObject {
  ENGINE_CLASS(DestroyableObject)

  bool IsUntargetable() const { return untagetable || (undestroyable && !targetable); }
  // Off, nothing hits or bumps into it and it casts no shadow. On, all is as in the template.
  void SetStanding(bool standing);

  std::unique_ptr<RenderEntity> CreateEntity() override;
  std::vector<AssetRef<Template>> GetAssetReferences() const override;
  void OnCreate() override;

  int hp = 0;
  int hit = 0;  // 1 or more: it breaks after that many hits, whatever their damage.
  bool undestroyable = false;
  bool hitFlash = false;       // It flashes although it is undestroyable.
  bool hurtOnContact = false;  // It breaks when a role touches it.
  bool targetable = false;     // although it is undestroyable
  bool untagetable = false;
  Ref<Collider> hurtArea;

  std::vector<AssetRef<Sprite>> randomSprites;
  bool randomRotate = false;
  bool randomScale = false;
  float randomeScaleMin = 0.8f;
  float randomScaleMax = 1.2f;

  ObjectOverlapType overlapType = ObjectOverlapType::Normal;
  int height = 0;    // in sorting order, up to what rests on it
  int onHeight = 0;  // Above 0: it settles at once.
  bool dontSetLayer = false;
  bool dontSetSpriteLayer = false;

  AssetRef<Template> hitEffectPrefab;
  AssetRef<Template> brokenPrefab;  // Replaces it when it breaks.
  std::string endAnimation;         // Or else this frame clip plays.
  bool destroyOnEnd = false;
  bool shake = false;
  float dropRate = 0;
  AudioUseType hitAudioType = AudioUseType::None;
  AudioUseType dieAudioType = AudioUseType::None;
  // Older settings that templates may still carry; the prop goes by the ones above.
  std::vector<AssetRef<Sound>> hitAudio;
  std::vector<AssetRef<Sound>> dieAudio;
  std::vector<int> randomSpriteId;
  bool dontChangeSpriteLayer = false;

  Vec3 initScale{1};
  bool physicsInited = false;

 private:
  std::vector<Ref<Collider>> disabledCols;
  Ref<SceneObject> hiddenShadow;
};

}  // namespace game
