/*
 * Marks on the floor where a skill will land, with a circle, box, fan or target marker and an
 * optional dark mask. InitShape resets the view, then sizes, places and paints the chosen shape;
 * FadeIn starts separate fades for mask and shape. FrameUpdate moves both fades on, repaints, and
 * keeps a rising shape on its followed role through SetTarget. The view holds the shape, its pivot
 * and its scene objects, the entity holds the fade states, and isShowing decides whether a frame
 * does any work.
 */
#include "game/level/objects/hints/skill_hint_entity.h"

#include "engine/animation/animator.h"
#include "engine/reflect/type.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/definitions/skill_data.h"
#include "game/world/battle/battle_entity.h"

namespace game {
namespace {

constexpr Vec2 kUp{0, 1};
constexpr float kFullTurn = 360;

}  // namespace

// shapeType, pivotType, the two ranges and animator are left out of the list, because the code
// sets them at run time.
ENGINE_DESCRIBE(SkillHint) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(circleSpriteSize, boxSpriteSize, circle, box, fan, target, skillMask, meshFilter,
                meshRenderer, color, reverseColor, targetRange1);
}

ENGINE_DESCRIBE(SkillHintEntity) { type.Base<RenderEntity>(); }

std::unique_ptr<RenderEntity> SkillHint::CreateEntity() { return std::make_unique<SkillHintEntity>(); }

void SkillHint::OnCreate() {
  RenderObject::OnCreate();
  animator = GetComponentInChildren<Animator>();
}

// The frame that reaches the limit still answers true, so FrameUpdate paints the exact end value
// once before the state rests at Show or Hide. A fade-out needs a negative speed, which HideMask
// and HideHint supply.
bool SkillHintEntity::Advance(SkillHintState& status, float& alpha, float speed, float highest) {
  if (status != SkillHintState::FadeIn && status != SkillHintState::FadeOut) return false;
  alpha += speed * Clock::UnscaledDeltaTime();
  if (status == SkillHintState::FadeOut && alpha <= 0) {
    alpha = 0;
    status = SkillHintState::Hide;
  } else if (status == SkillHintState::FadeIn && alpha >= highest) {
    alpha = highest;
    status = SkillHintState::Show;
  }
  return true;
}

void SkillHintEntity::MountObj(RenderObject& view, bool applyStatus) {
  RenderEntity::MountObj(view, applyStatus);
  HideAll(0);
}

void SkillHintEntity::OnStart() {
  RenderEntity::OnStart();
  SetAnimatorSpeed(1);
}

void SkillHintEntity::SetAnimatorSpeed(float speed) {
  if (View().animator) View().animator->speed = speed;
}

// Null for a shape type without an object, so a caller must check unless it has already ruled that
// out, as PlaceShape does.
SceneObject* SkillHintEntity::ShapeObject() const {
  switch (View().shapeType) {
    case SkillShapeType::Circle: return View().circle;
    case SkillShapeType::Fan: return View().fan;
    case SkillShapeType::Box: return View().box;
    case SkillShapeType::ToTarget:
    case SkillShapeType::AtTarget: return View().target;
    default: return nullptr;
  }
}

void SkillHintEntity::Begin(Vec3 center) {
  // This has to come first: it clears isShowing and switches off the mask and the shapes, some of
  // which are turned on again below. The mask is then active but clear until FadeIn takes it out
  // of Hide.
  HideAll(0);
  View().Object().SetActive(true);
  isShowing = true;
  maskAlpha = 0;
  if (const Ref<SpriteRenderer>& skillMask = View().skillMask) {
    skillMask->Object().SetActive(true);
    skillMask->color = Color::Clear();
  }
  MoveTo(center);
  targetRole = nullptr;
}

void SkillHintEntity::InitShape(const SkillDataNew& skill, Vec3 center) {
  using enum SkillParameter;
  const auto shape = static_cast<SkillShapeType>(skill.GetInt(HintShape, 0));
  const bool isBox = shape == SkillShapeType::Box;
  // The view keeps the ranges of the last explicit shape only.
  const float lastRange1 = View().range1, lastRange2 = View().range2;
  InitShape(shape, static_cast<SkillPivotType>(skill.GetInt(HintPivot, 0)),
            skill.GetFloat(isBox ? HintWide : HintRadius, 0), skill.GetFloat(isBox ? HintFar : HintAngle, 0),
            skill.GetFloat(HintOffset, 0), center);
  // The drawn shape is not affected, since PlaceShape worked from its arguments and not from the
  // view's ranges.
  View().range1 = lastRange1;
  View().range2 = lastRange2;
  // Must follow the inner InitShape, whose Begin puts both fade states back to Hide.
  FadeIn();
}

void SkillHintEntity::InitShape(SkillShapeType shapeType, SkillPivotType pivotType, float range1,
                                float range2, float offset, Vec3 center) {
  Begin(center);
  SkillHint& view = View();
  view.shapeType = shapeType;
  view.pivotType = pivotType;
  view.range1 = range1;
  view.range2 = range2;
  PlaceShape(range1, range2, offset);
  ShowHint();
  Paint(UsingColor().WithAlpha(HintAlphaStart));
}

void SkillHintEntity::PlaceShape(float range1, float range2, float offset) {
  const SkillHint& view = View();
  switch (view.shapeType) {
    case SkillShapeType::Circle:
      // The radius is doubled to a diameter before it is divided by the sprite's size: a radius of
      // 5 gives 10 / 10.24, a scale of about 0.98.
      view.circle->GetTransform().SetLocalScale(Vec3(range1 * 2 / view.circleSpriteSize));
      break;
    case SkillShapeType::Fan: BuildFan(range1, range2); break;
    case SkillShapeType::Box:
      view.box->GetTransform().SetLocalScale(Vec3(Vec2(range1, range2) / view.boxSpriteSize, 1));
      // Moves the box on by half its length. Length 6 and offset 1 put it at 4, so a sprite
      // pivoted at its centre spans 1 to 7.
      offset += range2 / 2;
      break;
    // Target markers have no size or offset; SetTarget places them. Returning here also keeps a
    // null ShapeObject() from the dereference below.
    default: return;
  }
  ShapeObject()->GetTransform().SetLocalPosition(kUp * offset);
}

// One triangle for each degree, from left to right around the up axis.
void SkillHintEntity::BuildFan(float radius, float angle) const {
  angle = Clamp(angle, 0, kFullTurn);
  Mesh& mesh = View().meshFilter->EnsureMesh();
  mesh.Clear();
  // Rounds up, so 90.5 degrees make 91 slightly narrower triangles that still fill the exact
  // angle. An angle of 0 makes none: the mesh stays empty and nothing is divided by zero.
  const int segments = CeilToInt(angle);
  const auto rim = [&](float share) { return ToVec3(Rotated(kUp, angle / 2 - angle * share) * radius); };
  for (int i = 0; i < segments; ++i) {
    const float from = static_cast<float>(i) / segments;
    const float to = static_cast<float>(i + 1) / segments;
    // The centre vertex of the first and last triangle takes the same u as the fan's straight
    // side, 0 or 1, so each side samples one column of the texture along its whole length.
    const float middle = i == 0 ? 0 : i == segments - 1 ? 1 : (from + to) / 2;
    mesh.vertices.insert(mesh.vertices.end(), {Vec3(0), rim(from), rim(to)});
    mesh.uv.insert(mesh.uv.end(), {{middle, 0}, {from, 1}, {to, 1}});
    mesh.triangles.insert(mesh.triangles.end(), {3 * i, 3 * i + 1, 3 * i + 2});
  }
}

// A fan is tinted through its vertex colours, one for each vertex, so it must be painted after
// BuildFan has filled the mesh. The other shapes take the colour on their sprite.
void SkillHintEntity::Paint(Color color) const {
  if (View().shapeType == SkillShapeType::Fan) {
    Mesh& mesh = View().meshFilter->EnsureMesh();
    mesh.colors.assign(mesh.vertices.size(), color);
  } else if (const SceneObject* shape = ShapeObject()) {
    Deref(shape->GetComponent<SpriteRenderer>()).color = color;
  }
}

void SkillHintEntity::UpdateColor() { Paint(UsingColor()); }

void SkillHintEntity::ShowHint() {
  if (SceneObject* shape = isShowing ? ShapeObject() : nullptr) shape->SetActive(true);
}

void SkillHintEntity::FadeIn() {
  hintStatus = SkillHintState::FadeIn;
  // This is 0.7 / 0.1 = 7 alpha per second, and Advance stops at 0.73. The rise starts from the
  // current hintAlpha, so a fade-out that is interrupted turns round without a jump.
  hintAlphaSpeed = (1 - HintAlphaStart) / HintFadeInTime;
  if (View().skillMask) {
    maskStatus = SkillHintState::FadeIn;
    maskAlphaSpeed = MaskAlphaMax / MaskFadeInTime;
  }
}

void SkillHintEntity::FrameUpdate() {
  if (!isShowing) return;
  if (View().skillMask && maskStatus != SkillHintState::Hide) {
    // The colour is set on each frame, even at Show, because the time scale may change. At full
    // alpha 0.9, a time scale of 1 gives 0.45, 0.2 gives 0.81, and 2 or more gives 0.
    Advance(maskStatus, maskAlpha, maskAlphaSpeed, MaskAlphaMax);
    // It darkens as time slows.
    View().skillMask->color = Color::Black().WithAlpha(maskAlpha * Clamp01(1 - Clock::TimeScale() / 2));
  }
  if (Advance(hintStatus, hintAlpha, hintAlphaSpeed, HintAlphaMax)) Paint(UsingColor().WithAlpha(hintAlpha));
  if (IsRising(hintStatus) && targetRole) SetTarget(targetRole->Position(), battleObject);
  // Once both fades rest at Hide, later frames return at the top until Begin sets isShowing again.
  isShowing = maskStatus != SkillHintState::Hide || hintStatus != SkillHintState::Hide;
}

void SkillHintEntity::SetTarget(Vec3 position, BattleEntity* caster) {
  battleObject = caster;
  const SkillHint& view = View();
  // Shapes that start at the caster only turn, taking the caster's rotation or, without one,
  // facing the position. Shapes that belong to the target move instead: a circle takes the whole
  // entity along, a marker only its own object.
  switch (view.pivotType) {
    case SkillPivotType::Self:
    case SkillPivotType::Caster:
    case SkillPivotType::ShootPoint:
      SetRotation(caster ? caster->Rotation() : RotationZ(SignedAngle(kUp, Vec2(position) - Position2D())));
      break;
    case SkillPivotType::Target:
    case SkillPivotType::Any:
      if (view.shapeType == SkillShapeType::Circle) MoveTo(position);
      if (ShapeObject() == view.target) view.target->GetTransform().SetPosition(position);
      break;
    default: break;
  }
}

void SkillHintEntity::SetTarget(BattleEntity* role, BattleEntity* caster) {
  battleObject = caster;
  targetRole = role;
  if (role) SetTarget(role->Position(), caster);
  // Only this pivot loses its shape with its target. The mask stays up meanwhile, and a mask still
  // rising is what tells a lost target from a hint that HideAll has closed.
  if (PivotType() != SkillPivotType::Target) return;
  if (role == nullptr) return HideHint(FadeOutTime);
  ShowHint();
  // A target that is found again brings back the shape that faded when the last one was lost.
  if (isShowing && IsRising(maskStatus) && !IsRising(hintStatus)) FadeIn();
}

void SkillHintEntity::SetTargetDirection(Vec2 direction) {
  if (PivotType() == SkillPivotType::Caster || PivotType() == SkillPivotType::Self)
    SetAngle(SignedAngle(kUp, direction));
}

// HideAll(0.2) lowers the mask at 0.9 / 0.2 = 4.5 alpha per second and the shape at 0.73 / 0.4,
// about 1.8.
void SkillHintEntity::HideAll(float duration) {
  if (duration == 0) isShowing = false;
  HideMask(duration);
  HideHint(2 * duration);
}

void SkillHintEntity::HideMask(float duration) {
  if (duration == 0) return HideMaskImmediately();
  // A mask already fading out keeps its speed, so a second call cannot prolong the fade. HideHint
  // follows the same rule.
  if (!IsRising(maskStatus)) return;
  maskStatus = SkillHintState::FadeOut;
  maskAlphaSpeed = -MaskAlphaMax / duration;
}

void SkillHintEntity::HideHint(float duration) {
  if (duration == 0) return HideHintImmediately();
  if (!IsRising(hintStatus)) return;
  hintStatus = SkillHintState::FadeOut;
  hintAlphaSpeed = -HintAlphaMax / duration;
}

void SkillHintEntity::HideMaskImmediately() {
  maskStatus = SkillHintState::Hide;
  if (View().skillMask) View().skillMask->Object().SetActive(false);
}

void SkillHintEntity::HideHintImmediately() {
  hintStatus = SkillHintState::Hide;
  const SkillHint& view = View();
  // Switches off all four and not just ShapeObject(), because Begin calls this before the new
  // shape type is stored.
  for (SceneObject* shape : {view.circle.Get(), view.box.Get(), view.fan.Get(), view.target.Get()}) {
    if (shape) shape->SetActive(false);
  }
}

}  // namespace game
