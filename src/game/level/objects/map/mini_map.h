#pragma once

#include "game/prelude.h"

namespace engine {
class Camera;
class LineRenderer;
class RawImage;
class TileMap;
}  // namespace engine

namespace game {

// The parts of the mini-map's template: a small tile map, its markers, and the two cameras that draw it.
class MiniMap final : public Component {
  ENGINE_CLASS(MiniMap)

  Ref<TileMap> tileMap;
  Ref<SceneObject> mask;
  Ref<SceneObject> playerPoint;
  Ref<SceneObject> otherPlayerPoint;
  Ref<SceneObject> mainSummonPoint;
  Ref<SceneObject> enemyPointTemplate;
  Ref<SceneObject> portalCursor;
  Ref<LineRenderer> portalLine;
  Ref<Camera> miniCamera;
  Ref<Camera> overallCamera;
};

// The corner of the HUD that shows the mini-map camera's picture.
class MiniMapUI final : public Component {
  ENGINE_CLASS(MiniMapUI)

  void ShowMiniMap();
  void HideMiniMap();

  std::vector<Ref<SceneObject>> sceneObjectsOn;
  std::vector<Ref<SceneObject>> sceneObjectsOff;
  Ref<RawImage> miniMapImage;  // its parent's rectangle is sized to the map
};

// Lets the player pan a camera over the mini-map. It starts above the player's marker.
class BigMiniMapCamera final : public Component {
  ENGINE_CLASS(BigMiniMapCamera)

  void Move(Vec3 delta);
  // In heights of the view.
  void MoveNormal(Vec3 delta);
  // Keeps above the map, and keeps its own z.
  void SetToPos(Vec3 target);
  void SetAsTransportMode() { isTransport = true; }
  void SetAsNormalMode() { isTransport = false; }

  float moveSpeed = 1;
  Ref<TileMap> miniMap;
  bool isTransport = false;  // input does not move it

 private:
  void OnEnable() override;
  void OnFrame() override;
};

}  // namespace game
