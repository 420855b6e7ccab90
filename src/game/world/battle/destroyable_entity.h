#pragma once

#include <span>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "game/world/battle/battle_entity.h"
#include "game/world/battle/destroyable_object.h"

namespace game {

struct ItemData;

// A prop that breaks, by health or after a number of hits. Props that rest on it share every hit.
class DestroyableEntity : public BattleEntity {
  ENGINE_CLASS(DestroyableEntity)

  DestroyableEntity();
  ~DestroyableEntity() override;
  // Every breakable that exists, registered or not, in no order: a walk over them spares one over every
  // entity.
  static std::span<DestroyableEntity* const> Existing() { return existing; }

  // Its settings, mounted or not.
  DestroyableObject& Settings() const { return static_cast<DestroyableObject&>(ObjOrPrefabInstance()); }
  bool Undestroyable() const { return Settings().undestroyable; }
  bool IsUntargetable() const { return Settings().IsUntargetable(); }
  const std::vector<AssetRef<Sprite>>& GetRandomSpritesSettings() const { return Settings().randomSprites; }

  void Randomize(bool applyToObj);
  // Settles it where it is, on the layer "Object". Unless asked, that happens after its first second.
  void PhysicsInitStatic();
  void InitAsHeight() { PhysicsInitStatic(); }
  void SetCanBeDeactive() { SetPoolObjectOutOfView(true); }
  void EnableColliders();
  void DisableColliders();
  void SetDeadRender();
  void ForceDie() { Die(nullptr); }
  virtual void TryDrop();
  // What a break would drop, rolled anew.
  std::vector<std::shared_ptr<ItemData>> SimulateDropItemData() const;

  using BattleEntity::AddEffect;
  void Init(const RenderObjectStatus* loadingStatus) override;
  void OnStart() override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void FixedStepUpdate() override;
  void ContactEnter(const Contact& contact) override;
  void OnAnimationComplete(ObjectAnimation animation, std::string_view name, int track) override;
  DamageResult TakeDamage(int& damage, const DamageInfo& hit) override;
  void ShowHurtFlash(int damage, const DamageInfo& hit) override;
  void SpriteDie(bool /*immediately*/) override {}
  void Die(SceneObject* attacker, DeadEffectType deadEffectType = DeadEffectType::Normal) override;
  // Takes only hurts, deaths and plain looks.
  EffectStatus* AddEffect(const EffectDataNew* effect, const EffectAdding& adding = {.level = 0}) override;
  Collider* GetHurtArea() override;

  std::vector<Ref<DestroyableEntity>> nearObjects;  // those that it has touched
  std::vector<Ref<DestroyableEntity>> topObjects;   // those that rest on it
  int spriteIndex = -1;
  int hitCount = 0;
  Vec3 originPos{0};
  Event<DestroyableEntity&> OnHit;

 private:
  DamageResult TakeOwnDamage(int& damage, const DamageInfo& hit);
  void BlockCoveredCells();
  void ShowChosenSprite();
  void Shatter();
  void PlayEndAnimation();
  bool RollDrop() const;

  static inline std::vector<DestroyableEntity*> existing;
  size_t existingSlot = 0;
  OrderedMap<Ref<DestroyableEntity>, Vec3> topObjectsLocalPos;
  std::optional<BodyType> rigidbodyType;
  int fixedUpdateCount = 0;
};

}  // namespace game
