#pragma once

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

  // The objects and assets of one key: the shared settings' rows, then the template's own.
  struct Property {
    std::vector<Ref<SceneObject>> objects;
    std::vector<AssetRef<Template>> assets;
  };

  struct SpritePart {
    Ref<SpriteRenderer> sprite;
    float alpha;  // as authored
  };

  // Both answer null for a key that is not set, and also answer for a template that was never instantiated.
  const Property* FindProperty(BulletPropertyKey key) const;
  // In hundredths, as the rows give it; 0 for a key that has only objects or assets.
  const int* FindNumber(BulletPropertyKey key) const;
  static float NumberAsFloat(int hundredths) { return static_cast<float>(hundredths) / 100; }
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
  // The properties by key: a flat index, so that a flying bullet's many lookups stay cheap. The numbers lie
  // apart from the rest, packed, since a flight reads many of them at every step and little else.
  class PropertyTable {
   public:
    PropertyTable();
    // The place of the key, added when it is not set yet.
    size_t Add(BulletPropertyKey key);
    std::optional<size_t> IndexOf(BulletPropertyKey key) const;
    Property& At(size_t index) { return entries[index].second; }
    const Property& At(size_t index) const { return entries[index].second; }
    int& NumberAt(size_t index) { return numbers[index]; }
    const int& NumberAt(size_t index) const { return numbers[index]; }

   private:
    static constexpr size_t kIndexedKeys = 256;
    static constexpr size_t kMostIndexed = 255;

    std::vector<std::pair<BulletPropertyKey, Property>> entries;
    std::vector<int> numbers;                   // in the entries' order
    std::array<uint8_t, kIndexedKeys> slots{};  // one past the entry's place; 0 for a key that is not set
  };

  void InitProperties() const;

  std::vector<Ref<Collider>> ownColliders;
  size_t ownCollidersAmong = 0;  // the object's count of components when they were looked for
  std::optional<bool> collidersUnheard;
  void LoadCommonProperties() const;

  mutable std::optional<PropertyTable> properties;
};

}  // namespace game
