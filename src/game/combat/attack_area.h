#pragma once

#include "engine/core/shared_callback.h"
#include "game/foundation/types/damage_type.h"
#include "game/prelude.h"

namespace engine {
class BoundingBoxFollower;
class Collider;
class ParticleSystem;
class PolygonCollider;
}  // namespace engine

namespace game {

class BattleEntity;

// Turns the trigger contacts of an attack into calls of its owner's hit callback, and limits how often one
// target is hit. It decides no damage itself.
class AttackArea final : public Component {
  ENGINE_CLASS(AttackArea)

  // The physics time of the last hit on each target, in the order of their first hits. A flat list, since an
  // area remembers few targets at a time, and one that keeps its room: a pooled area's hits then allocate
  // nothing.
  class HitMemory {
   public:
    using Entry = std::pair<Ref<BattleEntity>, float>;

    bool empty() const { return hits.empty(); }
    void clear() { hits.clear(); }
    void reserve(size_t targets) { hits.reserve(targets); }
    // Null when the target is not remembered.
    float* Find(const Ref<BattleEntity>& target);
    // Adds the target at the end when it is not remembered yet.
    float& operator[](const Ref<BattleEntity>& target);
    void erase(const Ref<BattleEntity>& target);
    std::vector<Entry>::const_iterator begin() const { return hits.begin(); }
    std::vector<Entry>::const_iterator end() const { return hits.end(); }

   private:
    std::vector<Entry> hits;
  };

  // The owner's answer when it gives one; otherwise its own type, which is Melee when it names none.
  DamageType GetDamageType();
  void SetDamageType(DamageType value) { damageType = value; }
  DamageType DefaultDamageType() const { return damageType; }

  bool IsRunning() const { return !OnCheckIsRunning || OnCheckIsRunning(); }

  // Offers a collider to the owner, unless its entity was hit too recently.
  void Touch(Collider& collider, bool isEnter);
  // Calls the owner whatever the intervals say.
  DamageResult HitCollider(Collider& collider, bool isEnter);  // the owner does not ask which contact it is
  // The entity under which hits on the collider are remembered, if any.
  static BattleEntity* GetRepresentObjectOfCol(Collider& collider);

  // Forgets who was hit.
  void Clear() { lastHitObj.clear(); }
  // Clears once a skeleton's attack box has gone, so that the next one hits afresh.
  void CheckNewCol();
  HitMemory& GetLastHitEnemies() { return lastHitObj; }

  void OnCreate() override;
  void OnStart() override;
  void OnFixedStep() override;
  void OnLateFrame() override { CheckNewCol(); }
  void OnContact(const Contact& contact) override;
  void OnDisable() override { Clear(); }

  float powerRatio = 1;
  int powerValue = 0;
  float pushForce = 0;
  bool isKeepHitting = false;  // A target that stays inside is hit again.
  float keepHittingInterval = 0;
  float reEnterHittingInterval = 0;
  Ref<ParticleSystem> triggerParticle;  // Its particles hit too.
  float particleTriggerSizeScale = 0;   // 0 means 1.
  bool particleTriggerDestroy = false;  // A note for designers, which no code reads.
  bool dontCreateRigidbody = false;

  // Set by the owner.
  SharedCallback<DamageResult(AttackArea&, Collider&)> OnHitCollider;
  std::function<DamageType(AttackArea&)> OnGetDamageType;
  std::function<bool()> OnCheckIsRunning;
  bool IsDamageTypeFromFixedWeaponMagic = false;

  // These describe the contact that is being handled.
  bool IsCurrentFirstHit = false;
  bool HasHittingPos = false;  // Only a particle's contact has a point.
  Vec2 HittingPos{0};

 private:
  bool MayHitAgain(Collider& collider, float lastHitTime, bool isEnter) const;
  void HitWithParticles();

  DamageType damageType = DamageType::Melee;
  HitMemory lastHitObj;
  Ref<BoundingBoxFollower> boundingBox;
  Ref<PolygonCollider> lastEnableCol;  // the attack box that was on at the last check
  std::vector<Ref<Collider>> lastFrameParticleHits;
  std::vector<Ref<Collider>> currentFrameParticleHits;
  std::vector<Collider*> overlaps;
};

}  // namespace game
