/*
 * Plays numbered-frame clips through an optional FrameAnimator and shows them on a sprite with an
 * optional shadow. Init hooks up the animator's callbacks; from then on a completed clip or a
 * frame event goes through the two private handlers to the listeners held by ObjectSprite. Colours
 * and property blocks are written straight onto the renderers. The main sprite is used without a
 * null check, so it must be set before any call that touches it.
 */
#include "game/world/sprite/old_sprite.h"

#include "engine/animation/frame_animator.h"
#include "engine/animation/keyframes.h"
#include "engine/reflect/type.h"
#include "game/world/sprite/sprite_status.h"

namespace game {
namespace {

constexpr float kShadowAlpha = 0.7f;

}  // namespace

ENGINE_DESCRIBE(OldSprite) {
  type.Base<ObjectSprite>();
  ENGINE_FIELDS(sprite, animator, shadow);
}

void OldSprite::Init() {
  if (shadow) {
    shadow->sortingLayer = "RoleShadow";
    shadow->color.a = kShadowAlpha;
  }
  // Init runs at every mount, and the flag keeps it to one subscription. Without an animator the
  // exchange is not reached, so a later mount that has one still subscribes.
  if (!animator || std::exchange(subscribed, true)) return;
  animator->onCompleted.Subscribe(
      this, [this](FrameAnimator&, const FrameClip& clip) { AnimationCompleted(clip); });
  animator->onFrameEvent.Subscribe(this, [this](FrameAnimator&, const FrameClip& clip, int frame) {
    AnimationEventTriggered(clip, frame);
  });
}

std::shared_ptr<SpriteStatus> OldSprite::GetSpriteStatus() {
  auto status = std::make_shared<OldSpriteStatus>();
  status->spriteId = sprite->SpriteId();
  return status;
}

void OldSprite::SetSpriteStatus(const SpriteStatus* status) {
  const auto* saved = dynamic_cast<const OldSpriteStatus*>(status);
  // A status saved without a sprite's record has nothing to show.
  if (saved) SetSprite(saved->spriteId);
}

int OldSprite::PlayAnimation(ObjectAnimation animation, const PlayOptions& options) {
  const std::string_view name = options.name.empty() ? ObjectAnimationToString(animation) : options.name;
  // Track 0 stands for success, as there is no other; a missing animator or a failed Play gives
  // -1.
  return animator && animator->Play(name) ? 0 : -1;
}

void OldSprite::RestartAnimation() {
  if (animator) animator->Restart();
}

Renderer& OldSprite::MainRenderer() const { return *sprite; }
Renderer* OldSprite::ShadowRenderer() const { return shadow.Get(); }

std::shared_ptr<PropertyBlock> OldSprite::GetPropertyBlock() { return std::make_shared<PropertyBlock>(); }
std::shared_ptr<PropertyBlock> OldSprite::GetShadowPropertyBlock() {
  return std::make_shared<PropertyBlock>();
}
void OldSprite::SetPropertyBlock(const PropertyBlock& value) { MainRenderer().properties = value; }

void OldSprite::SetShadowPropertyBlock(const PropertyBlock& value) {
  if (shadow) shadow->properties = value;
}
Color OldSprite::GetColor() const { return sprite->color; }
void OldSprite::SetColor(Color value) { sprite->color = value; }

void OldSprite::SetSprite(int id) {
  sprite->SetSpriteId(id);
  if (shadow) shadow->SetSpriteId(id);
}

void OldSprite::AnimationCompleted(const FrameClip& clip) {
  // CurrentAnimation is the base's here and answers Idle, so listeners have to tell clips apart by
  // the name.
  Raise(OnAnimationComplete, CurrentAnimation(), clip.name, 0);
}

void OldSprite::AnimationEventTriggered(const FrameClip& clip, int frame) {
  const TimedEvent event{.name = std::string(clip.EventAt(frame))};
  Raise(OnAnimationEvent, AnimationEventInfo{CurrentAnimation(), clip.name, event});
}

}  // namespace game
