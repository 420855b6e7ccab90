/*
 * Keeps the parts of a sprite that do not depend on how it is drawn: animation names, pause
 * counts, the shadow's place and fades. Pauses of track 0 are counted by reason, and the track
 * resumes once the total is back to zero. A fade is only set up by its starters; it moves on when
 * AdvanceFade is called, which hands the caller the look to apply.
 */
#include "game/world/sprite/object_sprite.h"

#include "engine/core/application.h"
#include "engine/reflect/type.h"
#include "engine/render/renderer.h"
#include "game/foundation/run_context.h"

namespace game {
namespace {

// Compared with the dot of two rotations, which is the cosine of half the angle between them, so
// turns below about 0.16 degrees count as none.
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
    // The other names are the enumerators' own, so renaming one changes the animation that is
    // asked for.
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
  if (track == 0) {
    if (reason.IsNull()) {
      ++pauseAnimationByNullCount;
    } else {
      const auto found = std::ranges::find(pauseAnimationBy, reason, &std::pair<PauseReason, int>::first);
      if (found != pauseAnimationBy.end())
        ++found->second;
      else
        pauseAnimationBy.emplace_back(reason, 1);
    }
    // The total stays equal to the null count plus the counts in the list; tracks other than 0 are
    // not counted.
    ++pauseAnimationByCount;
  }
  RealPauseAnimation(track);
}

// Takes one pause of the reason, or all of them, from the counts.
void ObjectSprite::ReleasePauses(const PauseReason& reason, bool all) {
  int* count = &pauseAnimationByNullCount;
  if (!reason.IsNull()) {
    const auto found = std::ranges::find(pauseAnimationBy, reason, &std::pair<PauseReason, int>::first);
    // A reason that holds no pause changes nothing, so a stray resume cannot use up another
    // reason's pause.
    if (found == pauseAnimationBy.end()) return;
    count = &found->second;
  }
  if (*count <= 0) return;
  // With three pauses from one reason and one from another, taking all of the first lowers the
  // total from 4 to 1, and track 0 stays paused.
  const int taken = all ? *count : 1;
  *count -= taken;
  pauseAnimationByCount -= taken;
}

void ObjectSprite::ResumeAnimation(const PauseReason& reason, int track) {
  if (track == 0) ReleasePauses(reason, /*all=*/false);
  ResumeUnlessHeld(track);
}

void ObjectSprite::ClearAnimationPausing(const PauseReason& reason, int track) {
  if (track == 0) ReleasePauses(reason, /*all=*/true);
  ResumeUnlessHeld(track);
}

void ObjectSprite::ClearAllAnimationPausing(int track) {
  if (track == 0) {
    pauseAnimationBy.clear();
    pauseAnimationByNullCount = 0;
    pauseAnimationByCount = 0;
  }
  RealResumeAnimation(track);
}

void ObjectSprite::ResumeUnlessHeld(int track) {
  if (track != 0 || pauseAnimationByCount <= 0) RealResumeAnimation(track);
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
  const Quat rotation = GetTransform().Rotation();
  if (!force && glm::dot(updateShadowLastRotation, rotation) > kSameRotation) return;
  // Stored only when the shadow is placed, so slow turning adds up until it passes the threshold.
  updateShadowLastRotation = rotation;
  currentShadowOffset = {0, -shadowOffset, 0};
  PlaceShadow(force);
}

void ObjectSprite::PlaceShadow(bool /*force*/) {
  if (Renderer* shadow = ShadowRenderer()) {
    shadow->GetTransform().SetPosition(MainRenderer().GetTransform().Position() + currentShadowOffset);
  }
}

void ObjectSprite::FadeIn(float seconds, bool isStrong, bool isRealTime) {
  fadeTotalTime = seconds;
  fadeCurrentTime = 0;
  fadeDirection = 1;
  isStrongFade = isStrong;
  fadeRealTime = isRealTime;
}

void ObjectSprite::FadeOut(float seconds, bool isStrong, bool isRealTime) {
  FadeIn(seconds, isStrong, isRealTime);
  // Must follow FadeIn, which sets the direction to 1.
  fadeDirection = -1;
}

void ObjectSprite::ClearFade() {
  fadeDirection = 0;
  isStrongFade = false;
}

std::optional<ObjectSprite::FadeLook> ObjectSprite::AdvanceFade() {
  if (fadeDirection == 0) return std::nullopt;
  const RunContext* run = RunContext::Current();
  if (!fadeRealTime) {
    fadeCurrentTime += Clock::DeltaTime();
  } else if (!run || !run->Paused()) {
    fadeCurrentTime += Clock::UnscaledDeltaTime();
  }

  // A length of zero or less finishes on the first call.
  const float progress = fadeTotalTime > 0 ? Clamp01(fadeCurrentTime / fadeTotalTime) : 1;
  FadeLook look{.alpha = fadeDirection > 0 ? progress : 1 - progress};
  // The two ramps overlap: at progress 0.25 alpha is 0.5 and fill 1, at 0.75 alpha is 1 and fill
  // 0.5.
  if (isStrongFade) look = {.alpha = Clamp01(2 * progress), .fill = Clamp01(2 - 2 * progress)};
  // The look is already computed, so the final one is still returned; the next call gives nullopt.
  if (progress >= 1) ObjectSprite::ClearFade();
  return look;
}

}  // namespace game
