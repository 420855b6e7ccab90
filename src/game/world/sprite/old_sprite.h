#pragma once

#include "game/world/sprite/object_sprite.h"

namespace engine {
class FrameAnimator;
class FrameSprite;
struct FrameClip;
}  // namespace engine

namespace game {

// A sprite that flips through numbered frames. It has no tracks, speeds or pauses.
class OldSprite final : public ObjectSprite {
  ENGINE_CLASS(OldSprite)

  using ObjectSprite::SetSprite;
  void Init() override;
  std::shared_ptr<SpriteStatus> GetSpriteStatus() override;
  void SetSpriteStatus(const SpriteStatus* status) override;
  int PlayAnimation(ObjectAnimation animation, const PlayOptions& options = {}) override;
  void RestartAnimation() override;
  Renderer& MainRenderer() const override;
  Renderer* ShadowRenderer() const override;
  // Both blocks come new and empty: what is set replaces the renderer's.
  std::shared_ptr<PropertyBlock> GetPropertyBlock() override;
  std::shared_ptr<PropertyBlock> GetShadowPropertyBlock() override;
  void SetPropertyBlock(const PropertyBlock& value) override;
  void SetShadowPropertyBlock(const PropertyBlock& value) override;
  Color GetColor() const override;
  void SetColor(Color value) override;
  void SetSprite(int id) override;

  Ref<FrameSprite> sprite;
  Ref<FrameAnimator> animator;  // optional
  Ref<FrameSprite> shadow;      // optional

 private:
  void AnimationCompleted(const FrameClip& clip);
  void AnimationEventTriggered(const FrameClip& clip, int frame);

  bool subscribed = false;
};

}  // namespace game
