#pragma once

#include "game/fx/scenery/random_sprite.h"
#include "game/world/entity/render_entity.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class DecorateBigStatus final : public RenderObjectStatus {
  ENGINE_CLASS(DecorateBigStatus)

  std::optional<RandomSprite::Data> spriteData;
  Color color{1, 1, 1, 1};
};

class DecorateBigObject final : public RenderObject {
  ENGINE_CLASS(DecorateBigObject)

  std::unique_ptr<RenderEntity> CreateEntity() override;
  void OnCreate() override;
  // Measures the first four members from its sprites and colliders.
  void AutoSet();

  bool isBlock = false;
  IntVector2 size;  // in cells
  Vec2 bottomLeftPosition{};
  Vec2 pixelSize{};   // in world units
  IntVector2 border;  // cells that the generator keeps free on each side
  bool enablePool = false;
  bool _isSpecialObject = false;  // never saved
  bool forceCheckSize = false;    // measured at each start
  Ref<SpriteRenderer> spriteRenderer;
  Ref<RandomSprite> randomSprite;
};

// A decoration that may cover several cells. It keeps its picture and colour while its view is pooled.
class DecorateBigEntity final : public RenderEntity {
  ENGINE_CLASS(DecorateBigEntity)

  void RecalcSize();
  bool IsBlock() const;

  void Init(const RenderObjectStatus* loadingStatus) override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  Rect GetLocalRange() const override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void UnMountObj(bool saveData) override;
  void OnStart() override;

  IntVector2 size;
  Vec2 bottomLeftPosition{};
  Vec2 pixelSize{};
  IntVector2 OverallSize;  // with its border
  int MaxSide = 0;

 private:
  DecorateBigObject& View() const { return Deref(GetObjOrPrefabInstance<DecorateBigObject>()); }

  std::optional<RandomSprite::Data> randomSpriteData;
  Color spriteColor{1, 1, 1, 1};
};

}  // namespace game
