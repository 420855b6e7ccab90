#pragma once

#include "game/world/entity/render_entity.h"

namespace engine {
class Camera;
}

namespace game {

class HighRenderersRoot;

// Which of the roots a tall decoration goes under.
ENGINE_ENUM(HighRendererLevel, Default, LeavesHigh, Plants);

class HighDecorateObject final : public RenderObject {
  ENGINE_CLASS(HighDecorateObject)

  std::unique_ptr<RenderEntity> CreateEntity() override;

  HighRendererLevel level = HighRendererLevel::Default;
  float scaleMin = 0;  // 0 leaves the scale alone
  float scaleMax = 0;
  bool randomRotate = false;
};

// A decoration above the level, such as leaves. It is never saved.
class HighDecorateEntity final : public RenderEntity {
  ENGINE_CLASS(HighDecorateEntity)

  HighDecorateEntity();

  // Where it belongs, before its root shifts it.
  Vec3 GetPosition() const { return realPosition; }
  void RecordPosition(Vec3 position) { realPosition = position; }

  void MountObj(RenderObject& view, bool applyStatus) override;

 private:
  friend class HighRenderersRoot;

  Vec3 realPosition{};
  Ref<HighRenderersRoot> root;  // which it returns to whenever it is mounted
};

// Holds the tall decorations under a few roots that shift with the camera, so that they move against the
// ground.
class HighRenderersRoot final : public Component {
  ENGINE_CLASS(HighRenderersRoot)

  void AddObj(HighDecorateEntity& decoration, Vec3 pos);

  Ref<Camera> targetCamera;   // none: the main one
  std::vector<float> scales;  // for each root: how far it moves as the ground moves by 1
  std::vector<float> zs;

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnLateFrame() override;

  std::vector<Ref<Transform>> roots;
};

}  // namespace game
