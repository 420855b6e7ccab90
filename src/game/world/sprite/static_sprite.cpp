/*
 * Shows one picture through a SpriteRenderer and keeps an optional shadow renderer in step with
 * it. OnCreate settles the renderer, the starting picture and the starting alpha, and listens to
 * the animator if there is one; the animator's state events then copy the renderer's current
 * sprite to the shadow. Colour and sorting order live on the renderer itself and are read from
 * there, while fades are applied to it once a frame through CheckFade.
 */
#include "game/world/sprite/static_sprite.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/world/sprite/sprite_status.h"

namespace game {

ENGINE_DESCRIBE(StaticSprite) {
  type.Base<ObjectSprite>();
  ENGINE_FIELDS(spriteRenderer, shadow, sprite);
}

SpriteRenderer& StaticSprite::Picture() const {
  // The search runs only while spriteRenderer is unset; OnCreate stores its result, so later calls
  // skip it.
  return Deref(spriteRenderer ? spriteRenderer.Get() : GetComponentInChildren<SpriteRenderer>(true));
}

void StaticSprite::OnCreate() {
  spriteRenderer = &Picture();
  if (!sprite) sprite = spriteRenderer->sprite;
  // Taken only while unset, so running this again in mid-fade would not replace the alpha that
  // ClearFade restores.
  if (!initAlpha) initAlpha = spriteRenderer->color.a;
  animator = spriteRenderer->GetComponent<Animator>();
  if (!animator) return;
  animator->onStateEnter.Subscribe(this, [this](const AnimatorState& state) { OnAnimatorStateEnter(state); });
  animator->onStateUpdate.Subscribe(this,
                                    [this](const AnimatorState& state) { OnAnimatorStateUpdate(state); });
  animator->onStateExit.Subscribe(this, [this](const AnimatorState& state) { OnAnimatorStateEnd(state); });
}

std::shared_ptr<SpriteStatus> StaticSprite::GetSpriteStatus() {
  auto status = std::make_shared<StaticSpriteStatus>();
  status->sprite = sprite;
  return status;
}

void StaticSprite::SetSpriteStatus(const SpriteStatus* status) {
  const auto* saved = dynamic_cast<const StaticSpriteStatus*>(status);
  // A null status, one of another kind and one without a sprite all leave the picture as it is.
  if (saved && saved->sprite) SetSprite(saved->sprite);
}

int StaticSprite::PlayAnimation(ObjectAnimation animation, const PlayOptions& options) {
  const std::string name(options.name.empty() ? ObjectAnimationToString(animation) : options.name);
  // Without an animator nothing is recorded either, so GetCurrentAnimation keeps its former
  // answer.
  if (!animator) return -1;
  currentAnimation = animation;
  // OnAnimatorStateEnd compares the ending state with this name, so a state that ends after a
  // differently named animation was asked for raises no completion.
  currentAnimationName = name;
  animator->Play(name);
  return 0;
}

void StaticSprite::OnAnimatorStateEnter(const AnimatorState&) { UpdateShadowSprite(); }

void StaticSprite::OnAnimatorStateUpdate(const AnimatorState&) { UpdateShadowSprite(); }

void StaticSprite::OnAnimatorStateEnd(const AnimatorState& state) {
  UpdateShadowSprite();
  if (state.IsName(currentAnimationName)) Raise(OnAnimationComplete, currentAnimation, state.name, 0);
}

Renderer& StaticSprite::MainRenderer() const { return Picture(); }
Renderer* StaticSprite::ShadowRenderer() const { return shadow.Get(); }

std::shared_ptr<PropertyBlock> StaticSprite::GetPropertyBlock() {
  if (!originBlock) originBlock = std::make_shared<PropertyBlock>();
  *originBlock = Picture().properties;
  return originBlock;
}

std::shared_ptr<PropertyBlock> StaticSprite::GetShadowPropertyBlock() {
  auto made = std::make_shared<PropertyBlock>();
  if (shadow) *made = shadow->properties;
  return made;
}

void StaticSprite::SetPropertyBlock(const PropertyBlock& value) {
  block = value;
  Picture().properties = value;
}

void StaticSprite::SetShadowPropertyBlock(const PropertyBlock& value) {
  if (shadow) shadow->properties = value;
}
Color StaticSprite::GetColor() const { return Picture().color; }
void StaticSprite::SetColor(Color value) { Picture().color = value; }
void StaticSprite::SetSortingOrder(int order) { Picture().sortingOrder = order; }
int StaticSprite::GetSortingOrder() const { return Picture().sortingOrder; }

void StaticSprite::SetSprite(const AssetRef<Sprite>& image) {
  // The test is against the stored sprite; an equal one leaves renderer, shadow and collider
  // untouched.
  if (sprite == image) return;
  sprite = image;
  SpriteRenderer& picture = Picture();
  picture.sprite = image;
  if (shadow) shadow->sprite = image;
  auto* outline = picture.GetComponent<PolygonCollider>();
  // A null image has no shape to read, so the collider then keeps its former points.
  if (outline && image.Get()) outline->SetPoints(image->PhysicsShape());
}

void StaticSprite::SetShadowActive(bool active) {
  if (shadow) shadow->Object().SetActive(active);
}

void StaticSprite::UpdateShadowSprite() {
  if (!shadow) return;
  // Copied from the renderer rather than from the sprite field, so the shadow follows what is
  // really shown.
  shadow->sprite = Picture().sprite;
  shadow->SetEnabled(Picture().IsEnabled());
}

void StaticSprite::ClearFade() {
  ObjectSprite::ClearFade();
  // Before OnCreate there is no stored alpha, and the renderer's is left alone.
  if (initAlpha) Picture().color.a = *initAlpha;
}

void StaticSprite::CheckFade() {
  const std::optional<FadeLook> look = AdvanceFade();
  if (!look) return;
  if (look->fill) {
    // Changes one property in a copy of the renderer's block and writes the whole back, so the
    // other properties survive. A fill of 0.5 becomes white with alpha 0.5.
    const std::shared_ptr<PropertyBlock> shown = GetPropertyBlock();
    shown->SetColor("_AddColor", Color::White().WithAlpha(*look->fill));
    SetPropertyBlock(*shown);
  }
  Picture().color.a = look->alpha;
}

}  // namespace game
