#pragma once

#include "game/level/objects/interactables/bubble_entity.h"

namespace game {

class Portal final : public BubbleObject {
  ENGINE_CLASS(Portal)

  std::unique_ptr<RenderEntity> CreateEntity() override;
  std::vector<AssetRef<Template>> GetAssetReferences() const override { return {activeVfx, useVfx}; }

  float distanceActive = 8;
  AssetRef<Template> activeVfx;
  AssetRef<Template> useVfx;
  AssetRef<Sprite> inactiveSprite;
  AssetRef<Sprite> activeSprite;
};

// Wakes for good when the player first comes near, and then offers travel to the other woken portals.
class PortalEntity final : public BubbleEntity {
  ENGINE_CLASS(PortalEntity)

  PortalEntity() { IsLargeObject = true; }

  // `isRecover` only shows and registers one that was already awake.
  void SetPortalActive(bool isRecover);
  void SetInactive();
  const Portal& Settings() const { return Deref(GetObjOrPrefabInstance<Portal>()); }

  bool TryInteract(PlayerEntity& player) override;
  void Init(const RenderObjectStatus* loadingStatus) override;
  Rect GetLocalRange() const override { return {-3, -3, 6, 6}; }
  void MountObj(RenderObject& view, bool applyStatus) override;
  void FrameUpdate() override;
};

}  // namespace game
