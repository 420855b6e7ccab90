#pragma once

#include "game/foundation/types/skill_hint_types.h"
#include "game/world/entity/render_entity.h"

namespace engine {
class Animator;
class MeshFilter;
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BattleEntity;
struct SkillDataNew;

class SkillHint final : public RenderObject {
  ENGINE_CLASS(SkillHint)

  std::unique_ptr<RenderEntity> CreateEntity() override;
  void OnCreate() override;

  float circleSpriteSize = 10.24f;  // in world units at scale 1
  float boxSpriteSize = 10.24f;
  Ref<SceneObject> circle, box, fan, target;
  Ref<SpriteRenderer> skillMask;  // optional; darkens all else
  Ref<MeshFilter> meshFilter;     // the fan's
  Ref<MeshRenderer> meshRenderer;
  Color color{1, 1, 1, 1};
  Color reverseColor{1, 1, 1, 1};
  float targetRange1 = 1;  // kept in the templates; nothing reads it
  SkillShapeType shapeType = SkillShapeType::None;
  SkillPivotType pivotType = SkillPivotType::Self;
  float range1 = 0, range2 = 0;
  Ref<Animator> animator;
};

// A shape on the floor that shows where a skill or an attack will land. It fades in real time, because time
// is slowed while the player aims.
class SkillHintEntity final : public RenderEntity {
  ENGINE_CLASS(SkillHintEntity)

  static constexpr float MaskFadeInTime = 0.33f, MaskAlphaMax = 0.9f;
  static constexpr float HintFadeInTime = 0.1f, HintAlphaStart = 0.3f, HintAlphaMax = 0.73f;
  static constexpr float FadeOutTime = 0.2f;

  SkillHintEntity() { SetPoolLevel(PoolLevel::Trash); }

  // Fades the skill's shape in.
  void InitShape(const SkillDataNew& skill, Vec3 center);
  // Shows a shape at once, faintly. The ranges are radius and angle, or a box's width and length.
  void InitShape(SkillShapeType shapeType, SkillPivotType pivotType, float range1, float range2, float offset,
                 Vec3 center);

  void SetTarget(Vec3 position, BattleEntity* battleObject);
  // Follows the role from now on.
  void SetTarget(BattleEntity* role, BattleEntity* caster);
  void SetTargetDirection(Vec2 direction);

  // A duration of 0 hides at once. HideAll takes twice as long over the shape.
  void HideAll(float duration);
  void HideMask(float duration);
  void HideHint(float duration);
  void HideMaskImmediately();
  void HideHintImmediately();
  void FadeIn();
  void ShowHint();
  // After IsReverseColor has changed.
  void UpdateColor();
  void SetAnimatorSpeed(float speed);
  SkillPivotType PivotType() const { return View().pivotType; }
  SkillHint& View() const { return Deref(obj.As<SkillHint>()); }

  void MountObj(RenderObject& view, bool applyStatus) override;
  void OnStart() override;
  void FrameUpdate() override;

  bool IsReverseColor = false;
  // Alphas, and their speeds in alpha per second of real time: the mask's and the shape's.
  float maskAlpha = 0, hintAlpha = 0;
  float maskAlphaSpeed = 0, hintAlphaSpeed = 0;
  SkillHintState maskStatus = SkillHintState::Hide;
  SkillHintState hintStatus = SkillHintState::Hide;

 private:
  static bool IsRising(SkillHintState status) {
    return status == SkillHintState::FadeIn || status == SkillHintState::Show;
  }
  // Moves a fading alpha on by a frame, up to `highest`; answers whether it was fading.
  static bool Advance(SkillHintState& status, float& alpha, float speed, float highest);

  Color UsingColor() const { return IsReverseColor ? View().reverseColor : View().color; }
  SceneObject* ShapeObject() const;
  void Begin(Vec3 center);
  void PlaceShape(float range1, float range2, float offset);
  void BuildFan(float radius, float angle) const;
  void Paint(Color color) const;

  bool isShowing = false;
  Ref<BattleEntity> targetRole;
  Ref<BattleEntity> battleObject;  // the caster
};

}  // namespace game
