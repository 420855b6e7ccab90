#pragma once

#include "engine/core/ordered_map.h"
#include "engine/core/shared_callback.h"
#include "engine/render/line_renderer.h"
#include "game/combat/attack_range_warning.h"
#include "game/foundation/types/animation_types.h"
#include "game/foundation/types/audio_use_type.h"
#include "game/foundation/types/bullet_properties.h"
#include "game/foundation/types/damage_type.h"
#include "game/world/battle/battle_object.h"

namespace engine {
class Collider;
class FrameAnimator;
class FrameSprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class AttackArea;
class BulletEntity;
class ItemShadow;
class LaserBeam2d;

// The view of a bullet. Its template's properties and flags are all that makes one kind of bullet differ from
// another (docs/formats/bullets.md).
class Bullet final : public BattleObject {
  ENGINE_CLASS(Bullet)

  template <class Value>
  using Table = OrderedMap<BulletPropertyKey, Value>;

  struct SpritePart {
    Ref<SpriteRenderer> sprite;
    float alpha;  // as authored
  };

  // The properties of its template: the shared settings' rows, then the template's own. A template that was
  // never instantiated builds them at its first read.
  const Table<int>& PropertyInt() const { return Built().propertyInt; }
  const Table<float>& PropertyFloat() const { return Built().propertyFloat; }
  const Table<std::vector<Ref<SceneObject>>>& PropertyGameObject() const {
    return Built().propertyGameObject;
  }
  const Table<std::vector<AssetRef<Template>>>& PropertyAssetReference() const {
    return Built().propertyAssetReference;
  }
  const OrderedSet<BulletPropertyKey>& PropertyKeys() const { return Built().propertyKeys; }
  // Null for a key that is not set.
  const int* FindNumber(BulletPropertyKey key) const { return PropertyInt().Find(key); }
  BulletEntity* Entity() const;
  // Marks its own object's colliders unheard or heard; they are looked for again only when the object's
  // components change, and written only when the mark does.
  void SetCollidersUnheard(bool unheard);

  void OnCreate() override;
  std::unique_ptr<RenderEntity> CreateEntity() override;
  std::vector<AssetRef<Template>> GetAssetReferences() const override;

  std::vector<BulletNumberProperty> numberProperties;
  std::vector<BulletGameObjectProperty> gameobjectProperties;
  std::vector<BulletAssetReferenceProperty> assetRefProperties;
  BulletStaticFlag bulletStaticFlags = BulletStaticFlag::None;
  BulletType type = BulletType::Normal;
  BulletHitType hitType = BulletHitType::Normal;
  Ref<ObjectSprite> hintSpriteController;  // Plays before the bullet acts.
  ObjectAnimation shakeOnAnimationEnd = ObjectAnimation::None;
  std::string randomSprites;  // Sprite ids between commas, of which each bullet shows one.
  std::optional<AttackRangeWarning> attackRangeWarning;
  AudioUseType audioStart = AudioUseType::None;
  AudioUseType audioLoop = AudioUseType::None;
  AudioUseType audioHit = AudioUseType::None;

  // Its parts, found on creation. Any may be missing.
  Ref<AttackArea> attackArea;
  Ref<LaserBeam2d> laser;
  Ref<LineRenderer> line;
  Ref<FrameAnimator> animator;
  Ref<FrameSprite> sprite;
  std::vector<SpritePart> subSprites;
  Ref<ItemShadow> shadow;
  Vec3 initialScale{1};
  // What its hit area asks of the bullet that has the view, made once for the view's life.
  SharedCallback<DamageResult(AttackArea&, Collider&)> areaHit;

 private:
  const Bullet& Built() const {
    if (!propertiesBuilt) InitProperties();
    return *this;
  }
  void InitProperties() const;

  std::vector<Ref<Collider>> ownColliders;
  size_t ownCollidersAmong = 0;  // the object's count of components when they were looked for
  std::optional<bool> collidersUnheard;
  void LoadCommonProperties() const;

  mutable bool propertiesBuilt = false;
  mutable Table<int> propertyInt;
  mutable Table<float> propertyFloat;  // the same rows, in hundredths
  mutable Table<std::vector<Ref<SceneObject>>> propertyGameObject;
  mutable Table<std::vector<AssetRef<Template>>> propertyAssetReference;
  mutable OrderedSet<BulletPropertyKey> propertyKeys;
};

}  // namespace game
