#pragma once

#include "game/level/objects/interactables/bubble_entity.h"

namespace game {

struct ShrineBuff {
  ENGINE_RECORD(ShrineBuff)

  int effectId = 0;
  AssetRef<Template> effectPrefab;           // optional
  std::vector<AssetRef<Sprite>> setSprites;  // beside the shrine's `setRenderers`
};

class Shrine final : public BubbleObject {
  ENGINE_CLASS(Shrine)

  std::unique_ptr<RenderEntity> CreateEntity() override;
  std::vector<AssetRef<Template>> GetAssetReferences() const override;

  std::vector<Ref<SpriteRenderer>> setRenderers;
  std::vector<ShrineBuff> randomBuffPool;
  Ref<SceneObject> onGo, offGo;  // lit and spent
};

// Grants one random effect, once.
class ShrineEntity final : public BubbleEntity {
  ENGINE_CLASS(ShrineEntity)

  static ShrineEntity* Current() { return CurrentAs<ShrineEntity>(); }

  // Draws its effect, the first time.
  void InitAsRandom();
  // Spends it.
  const ShrineBuff& Interact(PlayerEntity& player);

  bool TryInteract(PlayerEntity& player) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void OnStart() override;

 private:
  void ApplyLook();

  std::optional<ShrineBuff> buff;
};

}  // namespace game
