// Shadows that fall away from the run controller's light point for units. All rest while there is none.
#pragma once

#include "game/prelude.h"

namespace engine {
class Material;
class MeshFilter;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

namespace game {

// A quad under a unit.
class UnitShadow final : public Component {
  ENGINE_CLASS(UnitShadow)

  // The local player's, whose distance from the light sets the length of all others.
  static Ref<UnitShadow> _shadowOfPlayer;

  void SetAsPlayerShadow();
  void InitMesh();
  void UpdateMesh();
  // After a change of size or offset.
  void ResetMesh();

  AssetRef<Material> shadowMaterial;
  AssetRef<Sprite> texture;
  float width = 0;  // half extents
  float height = 0;
  Vec3 offset{};
  float distanceRatio = 0;  // how much it is enlarged, as seen from the light
  float alpha = 1;
  bool isPlayer = false;
  float maxDistance = 0.5f;

 private:
  void OnStart() override;
  void OnLateFrame() override { UpdateMesh(); }

  Ref<MeshFilter> shadowMesh;
  std::vector<Vec3> verticesObj;  // the corners before they are displaced
};

// Moves a second skeleton that draws a unit's shadow.
class SkeletonUnitShadow final : public Component {
  ENGINE_CLASS(SkeletonUnitShadow)

  void UpdateShadow();

  float distanceRatio = 0;
  float maxDistanceRatio = 5;

 private:
  void OnStart() override;
  void OnFrame() override { UpdateShadow(); }

  Ref<SkeletonAnimation> skeleton;
};

// The shadow sprite under a dropped or thrown item.
class ItemShadow final : public Component {
  ENGINE_CLASS(ItemShadow)

  void SetAlpha(float alpha);

  float distanceRatio = 1;
  float maxDistance = 1;
  float scaleRatio = 1.1f;

 private:
  void OnStart() override;
  void OnFrame() override;

  Vec3 initScale{1};
};

// A decoration's long shadow, which points away from the local player and shrinks as the player comes near.
class RotateShadow final : public Component {
  ENGINE_CLASS(RotateShadow)

  float maxDistance = 1;
  float scaleRatio = 1.1f;
  float minDistance = 0.02f;

 private:
  void OnStart() override;
  void OnFrame() override;

  float startAlpha = 1;
  Vec3 initScale{1};
};

}  // namespace game
