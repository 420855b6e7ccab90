#pragma once

#include "engine/render/material.h"
#include "game/world/sprite/object_sprite.h"

namespace engine {
class Animator;
class SpriteRenderer;
struct AnimatorState;
}  // namespace engine

namespace game {

// One picture, moved by the state animator beside its renderer if there is one.
class StaticSprite final : public ObjectSprite {
  ENGINE_CLASS(StaticSprite)

  using ObjectSprite::SetSprite;
  std::shared_ptr<SpriteStatus> GetSpriteStatus() override;
  void SetSpriteStatus(const SpriteStatus* status) override;
  int PlayAnimation(ObjectAnimation animation, const PlayOptions& options = {}) override;
  ObjectAnimation GetCurrentAnimation(int /*track*/ = 0) const override { return currentAnimation; }
  std::string GetCurrentAnimationName(int /*track*/ = 0) const override { return currentAnimationName; }
  Renderer& MainRenderer() const override;
  Renderer* ShadowRenderer() const override;
  // Every call answers the same block, filled anew from the renderer; the shadow's is a new one.
  std::shared_ptr<PropertyBlock> GetPropertyBlock() override;
  std::shared_ptr<PropertyBlock> GetShadowPropertyBlock() override;
  void SetPropertyBlock(const PropertyBlock& value) override;
  void SetShadowPropertyBlock(const PropertyBlock& value) override;
  Color GetColor() const override;
  void SetColor(Color value) override;
  // A polygon collider beside the renderer takes the picture's outline.
  void SetSprite(const AssetRef<Sprite>& image) override;
  void SetSortingOrder(int order) override;
  void SetSortingOrderAdd(int add) override { SetSortingOrder(GetSortingOrder() + add); }
  int GetSortingOrder() const override;
  void SetShadowActive(bool active) override;
  void UpdateShadowSprite();
  // What the animator says of its states.
  void OnAnimatorStateEnter(const AnimatorState& state);
  void OnAnimatorStateUpdate(const AnimatorState& state);
  void OnAnimatorStateEnd(const AnimatorState& state);
  void ClearFade() override;
  void CheckFade() override;

  void OnCreate() override;
  void OnFrame() override { CheckFade(); }
  void OnLateFrame() override { UpdateShadow(); }

  Ref<SpriteRenderer> spriteRenderer;  // Default: the nearest at or below its object.
  Ref<SpriteRenderer> shadow;          // optional
  Ref<Animator> animator;
  PropertyBlock block;      // the last one set
  AssetRef<Sprite> sprite;  // The picture shown; the renderer's at creation unless one is set.

 private:
  SpriteRenderer& Picture() const;

  ObjectAnimation currentAnimation = ObjectAnimation::None;
  std::string currentAnimationName;
  std::optional<float> initAlpha;
  std::shared_ptr<PropertyBlock> originBlock;
};

}  // namespace game
