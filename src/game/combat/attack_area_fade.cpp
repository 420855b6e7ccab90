/*
 * Opens the collider for a short window and fades the sprite to transparent each time the object's
 * local position or rotation changes. OnFrame looks for a move first, then counts the window down
 * and disables the collider at zero.
 */
#include "game/combat/attack_area_fade.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"

namespace game {
namespace {

constexpr float kFadeTime = 0.3f;
constexpr float kActiveTime = 0.045f;
// The dot product is the cosine of half the turn, so a turn of about 0.16 degrees or more counts
// as a move.
constexpr float kSameRotation = 0.999999f;

}  // namespace

ENGINE_DESCRIBE(AttackAreaFade) {
  type.Base<Component>();
  ENGINE_FIELDS(autoFade);
}

void AttackAreaFade::OnEnable() { autoFade ? StartFade() : StopFade(); }

void AttackAreaFade::OnFrame() {
  if (autoFade && HasMoved()) StartFade();
  activeTimeLeft -= Clock::DeltaTime();
  if (activeTimeLeft <= 0) SetColliderEnabled(false);
}

bool AttackAreaFade::HasMoved() const {
  return !Approximately(GetTransform().LocalPosition(), lastPosition) ||
         glm::dot(GetTransform().LocalRotation(), lastRotation) <= kSameRotation;
}

void AttackAreaFade::StartFade() {
  // Must come first: it restores full colour and sets the time left to infinity, which the next
  // line replaces.
  StopFade();
  activeTimeLeft = kActiveTime;
  if (auto* sprite = GetComponent<SpriteRenderer>()) fade = Tweens::Alpha(*sprite, 0, kFadeTime);
  lastPosition = GetTransform().LocalPosition();
  lastRotation = GetTransform().LocalRotation();
}

void AttackAreaFade::StopFade() {
  SetColliderEnabled(true);
  fade.Kill();
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = Color::White();
  activeTimeLeft = kInfinity;
}

void AttackAreaFade::SetColliderEnabled(bool enabled) {
  if (auto* collider = GetComponent<Collider>()) collider->SetEnabled(enabled);
}

}  // namespace game
