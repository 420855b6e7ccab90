/*
 * Turns, scales and moves a picture so that its two end marks fall on two given points, using the
 * pose recorded in OnCreate.
 */
#include "game/level/objects/scenery/link_line.h"

#include "engine/animation/animator.h"
#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(LinkLine) {
  type.Base<Component>();
  ENGINE_FIELDS(p1, p2);
}

void LinkLine::OnCreate() {
  originLocalScale = GetTransform().LocalScale();
  originDirection = Rotated(p2->Position2D() - p1->Position2D(), -GetTransform().Angle());
  originP1P2Dis = Length(originDirection);
}

void LinkLine::OnEnable() {
  if (auto* animator = GetComponent<Animator>()) animator->Restart();
}

void LinkLine::Init(Vec3 pos1, Vec3 pos2) {
  const Vec2 span(pos2 - pos1);
  Transform& transform = GetTransform();
  transform.SetAngle(SignedAngle(originDirection, span));
  transform.SetLocalScale(originLocalScale * (Length(span) / originP1P2Dis));
  // Comes last, because turning and scaling move the first end; this closes the gap that remains.
  transform.SetPosition(transform.Position() + pos1 - p1->Position());
}

}  // namespace game
