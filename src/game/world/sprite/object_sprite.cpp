#include "game/world/sprite/object_sprite.h"

#include "engine/core/application.h"
#include "engine/reflect/type.h"
#include "engine/render/renderer.h"
#include "game/flow/game_controller.h"

namespace game {
namespace {

constexpr float kSameRotation = 0.999999f;

}  // namespace

std::string_view ObjectAnimationToString(ObjectAnimation animation) {
  using enum ObjectAnimation;
  switch (animation) {
    case TreeIdle: return "Tree";
    case AttackPre:
    case Skill:
    case SkillUp:
    case WeaponUp:
    case None: return {};
    default: return EnumName(animation);
  }
}

ENGINE_DESCRIBE(ObjectSprite) {
  type.Base<Component>();
  ENGINE_FIELDS(shadowOffset, shadowSortingOrder, shadowHideUnderSlot);
}

void ObjectSprite::Release() {
  OnTryAnimationLoopByEvent = nullptr;
  OnAnimationEvent = nullptr;
  OnAnimationComplete = nullptr;
  OnAnimationLoopingComplete = nullptr;
  OnAnimationPlay = nullptr;
  IsPlayingSeries = false;
  ClearAllAnimationPausing();
}

float ObjectSprite::GetAnimationDuration(ObjectAnimation animation) const {
  return GetAnimationDuration(ObjectAnimationToString(animation));
}

void ObjectSprite::PauseAnimation(const PauseReason& reason, int track) {
  if (track == 0) pauses.push_back(reason);
  RealPauseAnimation(track);
}

void ObjectSprite::ResumeAnimation(const PauseReason& reason, int track) {
  const auto found = std::ranges::find(pauses, reason);
  if (track == 0 && found != pauses.end()) pauses.erase(found);
  ResumeUnlessHeld(track);
}

void ObjectSprite::ClearAnimationPausing(const PauseReason& reason, int track) {
  if (track == 0) std::erase(pauses, reason);
  ResumeUnlessHeld(track);
}

void ObjectSprite::ClearAllAnimationPausing(int track) {
  if (track == 0) pauses.clear();
  RealResumeAnimation(track);
}

void ObjectSprite::ResumeUnlessHeld(int track) {
  if (track != 0 || pauses.empty()) RealResumeAnimation(track);
}

PropertyBlock& ObjectSprite::GetPropertyBlock() const { return MainRenderer().properties; }

PropertyBlock* ObjectSprite::GetShadowPropertyBlock() const {
  Renderer* shadow = ShadowRenderer();
  return shadow ? &shadow->properties : nullptr;
}

void ObjectSprite::SetPropertyBlock(const PropertyBlock& block) { GetPropertyBlock() = block; }

void ObjectSprite::SetShadowPropertyBlock(const PropertyBlock& block) {
  if (PropertyBlock* shadow = GetShadowPropertyBlock()) *shadow = block;
}

const Material& ObjectSprite::GetMaterial() const { return MainRenderer().SharedMaterial(); }

const Material* ObjectSprite::GetShadowMaterial() const {
  const Renderer* shadow = ShadowRenderer();
  return shadow ? &shadow->SharedMaterial() : nullptr;
}

void ObjectSprite::SetSortingLayer(std::string_view name) { MainRenderer().sortingLayer = name; }

void ObjectSprite::SetSortingLayer(std::string_view name, int order) {
  SetSortingLayer(name);
  MainRenderer().sortingOrder = order;
}

void ObjectSprite::UpdateShadow(bool force) {
  // Only drawing reads where the shadow lies.
  if (Application::IsHeadless()) return;
  const Quat rotation = GetTransform().Rotation();
  if (!force && shadowRotation && glm::dot(*shadowRotation, rotation) > kSameRotation) return;
  shadowRotation = rotation;
  currentShadowOffset = {0, -shadowOffset, 0};
  PlaceShadow(force);
}

void ObjectSprite::PlaceShadow(bool /*force*/) {
  if (Renderer* shadow = ShadowRenderer()) {
    shadow->GetTransform().SetPosition(MainRenderer().GetTransform().Position() + currentShadowOffset);
  }
}

void ObjectSprite::FadeIn(float seconds, bool isStrong, bool isRealTime) {
  fade = {.totalTime = seconds, .direction = 1, .realTime = isRealTime, .isStrong = isStrong};
}

void ObjectSprite::FadeOut(float seconds, bool isStrong, bool isRealTime) {
  fade = {.totalTime = seconds, .direction = -1, .realTime = isRealTime, .isStrong = isStrong};
}

std::optional<ObjectSprite::FadeLook> ObjectSprite::AdvanceFade() {
  if (fade.direction == 0) return std::nullopt;
  const GameController* controller = GameController::Instance();
  if (!fade.realTime) {
    fade.currentTime += Clock::DeltaTime();
  } else if (!controller || !controller->IsPause) {
    fade.currentTime += Clock::UnscaledDeltaTime();
  }

  const float progress = fade.totalTime > 0 ? Clamp01(fade.currentTime / fade.totalTime) : 1;
  FadeLook look{.alpha = fade.direction > 0 ? progress : 1 - progress};
  if (fade.isStrong) look = {.alpha = Clamp01(2 * progress), .fill = Clamp01(2 - 2 * progress)};
  if (progress >= 1) fade = {};
  return look;
}

}  // namespace game
