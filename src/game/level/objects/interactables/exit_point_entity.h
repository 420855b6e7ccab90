#pragma once

#include "game/level/objects/interactables/bubble_entity.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace game {

class DestroyableEntity;

class ExitPointStatus final : public BubbleObjectStatus {
  ENGINE_CLASS(ExitPointStatus)

  bool isLock = false;
  bool hasHit = false;
};

class ExitPoint final : public BubbleObject {
  ENGINE_CLASS(ExitPoint)

  std::unique_ptr<RenderEntity> CreateEntity() override;
  std::vector<AssetRef<Template>> GetAssetReferences() const override { return {sealStoneAsset}; }

  std::vector<Ref<ParticleSystem>> breakStopParticles;
  Ref<Animator> animator;  // states ExitLock, ExitUnlock, ExitGenElite; triggers Hit, Break
  Ref<SpriteRenderer> outlineSprite;
  Ref<Transform> sealStoneRoot;
  Ref<SceneObject> sealStoneHint;
  AssetRef<Template> sealStoneAsset;
  Ref<Animator> sealStoneHintAnimator;  // states Hint, Lock

 private:
  void OnStart() override;
};

// The way out of a level. A locked one bears a seal stone, whose first hit calls the guardians; the run
// controller breaks the lock when they are dead.
class ExitPointEntity final : public BubbleEntity {
  ENGINE_CLASS(ExitPointEntity)

  ExitPointEntity() { SetPoolLevel(PoolLevel::None); }
  static ExitPointEntity* Current() { return CurrentAs<ExitPointEntity>(); }

  // Under a progress lock the next level is not yet earned: hits are reported, but start nothing.
  void SetLock(bool isLock, bool isProgressLock);
  void BreakLock();
  void SetSealStoneBeAttackCallback(std::function<void(ExitPointEntity&)> callback) {
    onSealStoneHit = std::move(callback);
  }
  void Enter();

  bool TryInteract(PlayerEntity& player) override;
  void Init(const RenderObjectStatus* loadingStatus) override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void MountObj(RenderObject& view, bool applyStatus) override;

  bool HasHit = false;
  bool IsLock = false;
  bool IsProgressLock = false;
  std::function<void(ExitPointEntity&)> onSealStoneHit;
  Ref<DestroyableEntity> sealStone;

 private:
  void OnLoadedSubEntity(RenderEntity& sub) override;
  SpriteRenderer* GetSpriteRendererForOutline() const override;

  ExitPoint& View() const { return Deref(obj.As<ExitPoint>()); }
  void CreateSealStone();
  void AdoptSealStone(DestroyableEntity& stone);
  void OnHitLock();
};

}  // namespace game
