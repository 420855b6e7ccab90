/*
 * Makes a rim by drawing flat-coloured copies of the target's sprite around it. ShowOutline stores
 * the target and copies its sorting and the rim colour, while Draw reads the target's transform,
 * sprite and flips afresh. A changed sorting or fill colour therefore needs forceUpdate.
 */
#include "game/fx/sprite_outline_renderer.h"

#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/render/sorting.h"

namespace game {
namespace {

constexpr int kCopies = 8;
constexpr float kPulseSpeed = 5;
constexpr float kPulseDepth = 0.25f;

}  // namespace

ENGINE_DESCRIBE(SpriteOutlineRenderer) {
  type.Base<Renderer>();
  ENGINE_FIELDS(color, width);
}

void SpriteOutlineRenderer::ShowOutline(SpriteRenderer* spriteRenderer, bool forceUpdate) {
  if (!spriteRenderer || (target == spriteRenderer && !forceUpdate)) return;
  target = spriteRenderer;
  const auto* group = target->GetComponentInParent<SortingGroup>();
  // A sorting group sorts its members as one, so its order counts before the sprite's own. One
  // less puts the rim behind: 10 gives 9.
  sortingLayer = group ? group->sortingLayer : target->sortingLayer;
  sortingOrder = (group ? group->sortingOrder : target->sortingOrder) - 1;
  properties.SetColor("_FillColor", color);
  properties.SetFloat("_FillPhase", 1);
}

// The rim is the sprite in one flat colour, shifted a little in every direction.
void SpriteOutlineRenderer::Draw(Batch& batch) {
  if (!target || !target->IsActiveAndEnabled() || !target->sprite.Get()) return;
  // A width of 0.035 swings between about 0.026 and 0.044. Unscaled time keeps the pulse going
  // when game time is slowed or stopped.
  const float reach = width * (1 + kPulseDepth * std::sin(Clock::UnscaledTime() * kPulseSpeed));
  for (int i = 0; i < kCopies; ++i) {
    Mat4 shifted = target->GetTransform().WorldMatrix();
    // The copies lie 45 degrees apart. Shifting the world translation keeps the rim's width free
    // of the target's scale and rotation.
    shifted[3] += Vec4(DirectionOf(360.0f * static_cast<float>(i) / kCopies) * reach, 0, 0);
    batch.SetTransform(shifted);
    batch.AddSprite(*target->sprite, Color::White().WithAlpha(color.a * target->color.a), target->flipX,
                    target->flipY);
  }
}

}  // namespace game
