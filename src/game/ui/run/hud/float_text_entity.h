#pragma once

#include "game/foundation/types/flow_types.h"
#include "game/world/entity/render_entity.h"

namespace engine {
class Sprite;
class SpriteRenderer;
class WorldLabel;
}  // namespace engine

namespace game {

class FloatText final : public RenderObject {
  ENGINE_CLASS(FloatText)

  struct Look {
    ENGINE_RECORD(Look)

    Color color{1, 1, 1, 1};
    float fontSize = 40;
    float seconds = 0.8f;
    float rise = 0.9f;  // world units
    float pop = 1.3f;   // its scale as it appears
  };

  std::unique_ptr<RenderEntity> CreateEntity() override;

  Ref<WorldLabel> label;
  Ref<SpriteRenderer> icon;
  float iconSize = 0.6f;
  OrderedMap<FloatTextStyle, Look> looks;
};

// A number or a word that pops up, rises and fades.
class FloatTextEntity final : public RenderEntity {
  ENGINE_CLASS(FloatTextEntity)

  FloatTextEntity();

  static PrefabInfo Template();
  // Fills the pool with views for the numbers of a busy fight, so that they are not made during one.
  static void PrepareViews();

  // `moved` is how far it was moved apart from a text shown at the same spot just before; it stays that far
  // apart from it wherever it starts.
  using RenderEntity::Init;
  void Init(const std::string& content, FloatTextStyle style, Vec2 moved = Vec2(0)) {
    InitIcon(nullptr, content, style, moved);
  }
  void InitIcon(std::string_view iconName, const std::string& content, FloatTextStyle style,
                Vec2 moved = Vec2(0));
  void InitIcon(const Sprite* icon, const std::string& content, FloatTextStyle style, Vec2 moved = Vec2(0));

  void FrameUpdate() override;

 private:
  void Pose();

  FloatText::Look look;
  Vec2 start{};
  float age = 0;
};

}  // namespace game
