/*
 * Slides two door leaves apart or together, for a player's key or on a direct call, and moves
 * their copies and shadow blocks with them. The shared state is currentSize, the width still shut:
 * SetDoorOpen places the parts from it, the slide tween steps it, and OpenDoor and CloseDoor time
 * the slide by it. Both stop the running routine and slide before they start another. The state
 * lives in the entity, not in the view, so MountObj can lay out whichever view it is given.
 */
#include "game/level/objects/interactables/lock_door_entity.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/records/inventory.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/events/hud_events.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/shadow_mesh_builder.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

// The index into a Vec2 or Vec3 along which the leaves slide: 0 is x, 1 is y. The other axis is 1
// minus this.
int AxisOf(const LockDoor& door) { return door.isVerti ? 1 : 0; }

void RedrawOnMiniMap(int doorId, bool shut) {
  if (MapRenderController* map = MapRenderController::Current()) map->TileObjectChange(doorId, shut);
}

// The copy only shows the leaf's top, so it does not collide.
SpriteRenderer* CopyLeaf(const SpriteRenderer& leaf, Transform& parent) {
  SceneObject& copy = Instantiate(leaf.Object(), {.parent = &parent});
  DestroyImmediately(copy.GetComponent<Collider>());
  return copy.GetComponent<SpriteRenderer>();
}

}  // namespace

ENGINE_DESCRIBE(LockDoorStatus) {
  type.Base<BubbleObjectStatus>().Tag("IRenderObjectStatus", 8);
  ENGINE_FIELD(size).Key(14);
}

ENGINE_DESCRIBE(LockDoor) {
  type.Base<BubbleObject>();
  ENGINE_FIELDS(lockSprite, door1, door2, door1copy, door2copy, isVerti, size, tweenTime, lockTweenTime, key,
                shadowBlock1, shadowBlock2, z2, layer2, sortingOrder2, sizeExtend, highMaterial);
}

ENGINE_DESCRIBE(LockDoorEntity) { type.Base<BubbleEntity>(); }

std::unique_ptr<RenderEntity> LockDoor::CreateEntity() { return std::make_unique<LockDoorEntity>(); }

// InitDoor always lays the door out shut and clears IsOpened, so a door restored as disabled has
// to be opened after it. It jumps to 0 without a slide, a shake or OnOpen. With no door status to
// load, the door is simply enabled, which means shut.
void LockDoorEntity::Init(const RenderObjectStatus* loadingStatus) {
  BubbleEntity::Init(loadingStatus);
  if (!isFirstTime) ResetDoor();
  if (const auto* status = dynamic_cast<const LockDoorStatus*>(loadingStatus)) {
    InitDoor(status->size);
    if (!Enable()) {
      SetDoorOpen(0);
      IsOpened = true;
    }
  } else {
    SetEnable(true);
  }
  isFirstTime = false;
}

std::shared_ptr<RenderObjectStatus> LockDoorEntity::GetSaveStatus(
    std::shared_ptr<RenderObjectStatus> saving) {
  const auto status = GivenOrNew<LockDoorStatus>(saving);
  status->size = size;
  return BubbleEntity::GetSaveStatus(status);
}

// The width is written to the view for others to read; the entity's own size is what the layout
// uses. The lock shows at full alpha on an enabled door and at none on an open one.
void LockDoorEntity::MountObj(RenderObject& view, bool applyStatus) {
  BubbleEntity::MountObj(view, applyStatus);
  View().size = size;
  // A pooled view shows whatever door it last was: it takes this one's width, opening and lock.
  LayOutView();
  if (View().lockSprite) View().lockSprite->color = Color::White().WithAlpha(Enable() ? 1 : 0);
}

void LockDoorEntity::OnStart() {
  BubbleEntity::OnStart();
  ResetDoor();
  // The list is static and outlives single doors, so entries whose object is gone are dropped
  // before this one is added.
  std::erase_if(MapRenderController::shadowPointsObjects, [](const auto& object) { return !object; });
  MapRenderController::shadowPointsObjects.emplace_back(this);
}

void LockDoorEntity::OnBeforeDestroyed() {
  BubbleEntity::OnBeforeDestroyed();
  // The slide's setter holds a bare this, so the tween has to end before the entity does.
  StopMoving();
  std::erase(MapRenderController::shadowPointsObjects, Ref<IShadowPointsObject>(this));
}

// Zero counts as a given width; just negative ones keep the old. currentSize is set before the
// layout, which reads it. Without a view the numbers are kept until MountObj.
void LockDoorEntity::InitDoor(float setSize) {
  if (setSize >= 0) size = setSize;
  currentSize = size;
  if (OwnView()) LayOutView();
  IsOpened = false;
}

void LockDoorEntity::LayOutView() {
  LockDoor& view = View();
  for (SpriteRenderer* leaf : {view.door1.Get(), view.door2.Get()})
    leaf->GetTransform().SetLocalPosition(Vec2(0));
  // The box takes the full width along the slide and keeps its other side. SetDoorOpen does not
  // resize it while the leaves move.
  if (auto* box = view.GetComponent<BoxCollider>()) {
    Vec2 boxSize = box->Size();
    boxSize[AxisOf(view)] = size;
    box->SetSize(boxSize);
  }
  // The flag is on the view, so a pooled view is not given its copies twice. This must come before
  // SetDoorOpen, which dereferences both copies.
  if (!std::exchange(view.hadBuilt, true)) BuildCopiesAndShadows();
  SetDoorOpen(currentSize);
  if (view.key == Usage::None) CanInteract = false;
}

void LockDoorEntity::BuildCopiesAndShadows() {
  LockDoor& view = View();
  if (!view.door1copy) view.door1copy = CopyLeaf(*view.door1, view.GetTransform());
  if (!view.door2copy) view.door2copy = CopyLeaf(*view.door2, view.GetTransform());
  shadowMeshes.clear();
  for (SpriteRenderer* leaf : {view.door1.Get(), view.door2.Get()}) {
    shadowMeshes.emplace_back(ShadowMeshBuilder::BuildForSprite(*leaf, LevelMap::ShadowGoLayerNames[0], 0));
  }
  for (SpriteRenderer* copy : {view.door1copy.Get(), view.door2copy.Get()}) {
    // A negative index for the layer name falls back to layer 0.
    copy->Object().SetLayer(std::max(Layers::IndexOf(view.layer2), 0));
    copy->sortingOrder = view.sortingOrder2;
    if (view.highMaterial) copy->material = view.highMaterial;
    shadowMeshes.emplace_back(ShadowMeshBuilder::BuildForSprite(*copy, LevelMap::ShadowGoLayerNames[1], 1));
  }
}

// Places both leaves for leftSize of width still shut. With size 4 and leftSize 2, the leaves
// shift by -1 and 1. The shadow blocks go a further 2 / 4 outwards, to -1.5 and 1.5, with a scale
// of 1 along the slide. Fully shut they sit at -1 and 1 with a scale of 2, so they shrink towards
// the frame as the door opens. Without a view just currentSize is recorded.
void LockDoorEntity::SetDoorOpen(float leftSize) {
  currentSize = leftSize;
  if (OwnView() == nullptr) return;
  const LockDoor& view = View();
  const int axis = AxisOf(view);
  const auto place = [&](SpriteRenderer& leaf, SpriteRenderer& copy, SceneObject* shadowBlock, float side) {
    Vec2 offset(0);
    offset[axis] = side * (size - leftSize) / 2;
    leaf.GetTransform().SetLocalPosition(offset);
    copy.GetTransform().SetLocalPosition(Vec3(offset, view.z2));
    if (shadowBlock == nullptr) return;
    offset[axis] += side * leftSize / 4;
    // The blocks are placed in world space from the door's position, while the leaves and copies
    // above use local positions.
    shadowBlock->GetTransform().SetPosition(Position2D() + offset);
    Vec3 scale = shadowBlock->GetTransform().LocalScale();
    scale[axis] = leftSize / 2;
    // Both blocks take their thickness from the first one.
    scale[1 - axis] = view.shadowBlock1->GetTransform().LocalScale()[1 - axis];
    shadowBlock->GetTransform().SetLocalScale(scale);
  };
  place(*view.door1, *view.door1copy, view.shadowBlock1, -1);
  place(*view.door2, *view.door2copy, view.shadowBlock2, 1);
}

// Only the door's own slide stops: other tweens are none of its business.
void LockDoorEntity::ResetDoor() {
  currentTween.Kill();
  if (OwnView() && View().lockSprite) View().lockSprite->color = Color::White();
}

void LockDoorEntity::SetAsNoKey() {
  // The view loses its lock and key for good below, so it is taken out of pooling.
  SetPoolLevel(PoolLevel::None);
  LockDoor& view = View();
  if (view.lockSprite) Destroy(&view.lockSprite->Object());
  view.lockSprite = nullptr;
  view.key = Usage::None;
  CanInteract = false;
}

bool LockDoorEntity::TryInteract(PlayerEntity& player) {
  // Find gives a pointer to the stored count, so the decrement below spends the key directly. A
  // missing entry and a count of 0 are refused alike, and nothing is spent.
  int* keys = player.backpack->currency.Find(View().key);
  if (keys == nullptr || *keys <= 0) {
    OnHudNotice(SimpleMessageNotice{"You have no key to unlock this door."});
    return false;
  }
  --*keys;
  OpenDoor();
  return true;
}

void LockDoorEntity::StopMoving() {
  moving.Stop();
  currentTween.Kill();
}

// Keeps the speed constant from any starting point: with tweenTime 1 and size 4, a remaining
// distance of 1 takes 0.25. A door of no width takes no time, which also avoids dividing by zero.
float LockDoorEntity::SlideTime(float distance) const {
  return size > 0 ? View().tweenTime * std::max(distance, 0.0f) / size : 0;
}

// The door counts as open from this call on, before its leaves have moved. The time is worked out
// after StopMoving, when currentSize has stopped changing.
void LockDoorEntity::OpenDoor() {
  StopMoving();
  SetEnable(false);
  RedrawOnMiniMap(id, /*shut=*/false);
  moving = StartRoutine(Open(SlideTime(currentSize)));
}

void LockDoorEntity::CloseDoor(bool ignoreTimeScale, std::function<void()> onCompleted) {
  if (OnClose) OnClose(*this);
  StopMoving();
  SetEnable(true);
  RedrawOnMiniMap(id, /*shut=*/true);
  moving = StartRoutine(Close(SlideTime(size - currentSize), ignoreTimeScale, std::move(onCompleted)));
}

// The leaves start when the lock is half gone. Opening leaves a hidden lock alone; closing fades whatever
// lock the door has, shown or not.
Routine LockDoorEntity::FadeLock(bool evenWhenHidden) {
  if (OwnView() == nullptr || !View().lockSprite) co_return;
  if (!evenWhenHidden && !View().lockSprite->Object().IsActive()) co_return;
  Tweens::Alpha(*View().lockSprite, 0, View().lockTweenTime);
  co_await Seconds(View().lockTweenTime / 2);
}

// Each step goes through SetDoorOpen, which keeps currentSize true to the leaves, so a slide cut
// short can be taken up from there. The completion looks the door up through a Ref, as its
// callback is the caller's code. The tween is returned so that Close can change its clock.
Tween LockDoorEntity::SlideTo(float leftSize, float seconds) {
  currentTween = Tweens::To(*this, currentSize, leftSize, seconds, [this](float left) { SetDoorOpen(left); });
  return currentTween.SetEase(Ease::Linear).OnComplete([door = Ref(this)] {
    if (door && door->onCompletedCallback) door->onCompletedCallback();
  });
}

Routine LockDoorEntity::Open(float seconds) {
  co_await FadeLock(/*evenWhenHidden=*/false);
  OnFightFeedback(ShakeNotice{ShakeNotice::Kind::ForTime, seconds});
  SlideTo(0, seconds);
  if (OnOpen) OnOpen(*this);
  co_await NextFrame();
}

Routine LockDoorEntity::Close(float seconds, bool ignoreTimeScale, std::function<void()> onCompleted) {
  co_await FadeLock(/*evenWhenHidden=*/true);
  // The shake runs on the same clock as the slide, so the two last equally long even when time is
  // scaled.
  OnFightFeedback(
      ShakeNotice{ignoreTimeScale ? ShakeNotice::Kind::ForTimeUnscale : ShakeNotice::Kind::ForTime, seconds});
  // Stored after the fade, so a closing that is stopped during the fade never hands its callback
  // on.
  onCompletedCallback = std::move(onCompleted);
  SlideTo(size, seconds).SetUnscaled(ignoreTimeScale);
  co_await NextFrame();
}

}  // namespace game
