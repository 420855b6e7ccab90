/*
 * Gives a decoration its look and its footprint. On start AutoSet may measure the view's sprites,
 * and RecalcSize copies the result into the entity and adds the border. The look goes both ways:
 * mounting puts the stored picture and colour on the view, unmounting takes them back from it, and
 * GetSaveStatus writes out what is stored. Until the first unmount or restore no picture is
 * stored, so a mount draws a random one.
 */
#include "game/level/objects/scenery/decorate_big_entity.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"

namespace game {
namespace {

constexpr float kCellSize = 1.28f;
constexpr float kOverhang = 0.1f;  // that claims no further cell

}  // namespace

ENGINE_DESCRIBE(DecorateBigStatus) {
  type.Base<RenderObjectStatus>().Tag("IRenderObjectStatus", 4);
  ENGINE_FIELD(spriteData).Key(4);
  ENGINE_FIELD(color).Key(5);
}

ENGINE_DESCRIBE(DecorateBigObject) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(isBlock, size, border, bottomLeftPosition, pixelSize, enablePool, _isSpecialObject,
                forceCheckSize);
}

ENGINE_DESCRIBE(DecorateBigEntity) { type.Base<RenderEntity>(); }

std::unique_ptr<RenderEntity> DecorateBigObject::CreateEntity() {
  return std::make_unique<DecorateBigEntity>();
}

void DecorateBigObject::OnCreate() {
  RenderObject::OnCreate();
  spriteRenderer = GetComponent<SpriteRenderer>();
  randomSprite = GetComponent<RandomSprite>();
}

void DecorateBigObject::AutoSet() {
  const Vec2 scale = glm::abs(Vec2(GetTransform().WorldScale()));
  Bounds box;
  for (const SpriteRenderer* renderer : GetComponentsInChildren<SpriteRenderer>(/*includeInactive=*/true)) {
    // Inactive children are fetched too, but they are skipped unless they are the object's own
    // renderer, which is measured even when switched off.
    if (!renderer->sprite || (renderer != spriteRenderer && !renderer->Object().ActiveSelf())) continue;
    box.Encapsulate(Bounds{GetTransform().InverseTransformPoint(renderer->GetTransform().Position2D()),
                           renderer->LocalBounds()->extents * scale});
  }
  bottomLeftPosition = box.Min();
  pixelSize = box.Size();
  // The overhang comes off before rounding up: a width of 1.36 gives 1.26 / 1.28 and takes one
  // cell, 1.40 gives 1.30 / 1.28 and takes two.
  const Vec2 cells = (pixelSize - kOverhang) / kCellSize;
  size = {CeilToInt(cells.x), CeilToInt(cells.y)};
  isBlock = GetComponentInChildren<Collider>() != nullptr;
}

void DecorateBigEntity::Init(const RenderObjectStatus* loadingStatus) {
  RenderEntity::Init(loadingStatus);
  IsLargeObject = true;
  if (const auto* status = dynamic_cast<const DecorateBigStatus*>(loadingStatus)) {
    randomSpriteData = status->spriteData;
    spriteColor = status->color;
    // The saved look wins: returning here keeps the view's own colour from overwriting it.
    return;
  }
  if (const auto* renderer = View().GetComponent<SpriteRenderer>()) spriteColor = renderer->color;
  DontSaveSelf = View()._isSpecialObject;
}

std::shared_ptr<RenderObjectStatus> DecorateBigEntity::GetSaveStatus(
    std::shared_ptr<RenderObjectStatus> saving) {
  // What the entity keeps: the look taken at its last unmount, or restored; one in view draws anew.
  const auto status = GivenOrNew<DecorateBigStatus>(saving);
  status->spriteData = randomSpriteData;
  status->color = spriteColor;
  return RenderEntity::GetSaveStatus(status);
}

void DecorateBigEntity::MountObj(RenderObject& view, bool applyStatus) {
  if (view.Object().tag == "Fog") ObjectType = RenderObjectType::Fog;
  RenderEntity::MountObj(view, applyStatus);
  if (RandomSprite* variants = View().randomSprite)
    randomSpriteData ? variants->Set(randomSpriteData) : variants->ReRandom();
  if (View().spriteRenderer) View().spriteRenderer->color = spriteColor;
}

void DecorateBigEntity::UnMountObj(bool saveData) {
  // Fetched before the base call, after which View() may no longer lead to this object.
  DecorateBigObject& view = View();
  RenderEntity::UnMountObj(saveData);
  // Emptying the component's copy leaves no picture behind for the next entity that uses the view.
  if (view.randomSprite) randomSpriteData = std::exchange(view.randomSprite->data, {});
  if (view.spriteRenderer) spriteColor = view.spriteRenderer->color;
}

void DecorateBigEntity::OnStart() {
  RenderEntity::OnStart();
  SetPoolLevel(View().enablePool ? PoolLevel::Outside : PoolLevel::None);
  RecalcSize();
}

void DecorateBigEntity::RecalcSize() {
  DecorateBigObject& view = View();
  if (view.randomSprite || view.forceCheckSize) view.AutoSet();
  size = view.size;
  bottomLeftPosition = view.bottomLeftPosition;
  pixelSize = view.pixelSize;
  // A size of 2 by 1 with a border of 1 by 0 gives 4 by 1, and a MaxSide of 4.
  OverallSize = size + view.border * 2;
  MaxSide = std::max(OverallSize.x, OverallSize.y);
}

bool DecorateBigEntity::IsBlock() const { return View().isBlock; }

Rect DecorateBigEntity::GetLocalRange() const {
  const Vec2 scale(LossyScale());
  return Rect::FromMinMax(bottomLeftPosition * scale, (bottomLeftPosition + pixelSize) * scale);
}

}  // namespace game
