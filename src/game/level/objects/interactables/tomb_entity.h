#pragma once

#include "game/level/objects/interactables/bubble_entity.h"

namespace game {

class Tomb final : public BubbleObject {
  ENGINE_CLASS(Tomb)

  std::unique_ptr<RenderEntity> CreateEntity() override;

  float rateCanOpen = 0;
  float rateEnemy = 0;
  float rateTreasure = 0;
  Ref<SpriteRenderer> coverRenderer;
  std::vector<AssetRef<Sprite>> coverSprites;
  std::vector<AssetRef<Sprite>> noOpenCoverSprites;
  std::vector<int> enemyIds;  // What comes out is the level's to choose.
};

// May hold an enemy or treasure. Only one whose saved status allows it can be opened.
class TombEntity final : public BubbleEntity {
  ENGINE_CLASS(TombEntity)

  TombEntity() { SetPoolLevel(PoolLevel::None); }
  static TombEntity* Current() { return CurrentAs<TombEntity>(); }

  // `position` is the opener's.
  void Open(Vec3 position);
  // The lid is off.
  void OnAnimationEventOpen();

  bool TryInteract(PlayerEntity& player) override;
  void Init(const RenderObjectStatus* loadingStatus) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void OnStart() override;

 private:
  void ReleaseEnemy() const;

  bool canOpen = false;
  bool isOpened = false;
  Vec3 openPos{};
  float genWidth = 0, genHeight = 0;  // the rectangle on whose border an enemy appears
};

}  // namespace game
