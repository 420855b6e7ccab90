#pragma once

#include "engine/tween/tween.h"
#include "game/foundation/types/item_types.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/level/objects/map/map_render_controller.h"

namespace engine {
class Material;
}

namespace game {

class LockDoorStatus final : public BubbleObjectStatus {
  ENGINE_CLASS(LockDoorStatus)

  float size = 0;
};

class LockDoor final : public BubbleObject {
  ENGINE_CLASS(LockDoor)

  std::unique_ptr<RenderEntity> CreateEntity() override;

  Ref<SpriteRenderer> lockSprite;            // optional
  Ref<SpriteRenderer> door1, door2;          // the first slides left or down
  Ref<SpriteRenderer> door1copy, door2copy;  // the leaves' tops; made when absent
  bool isVerti = false;
  float size = 0;
  float tweenTime = 0;  // of a whole slide
  float lockTweenTime = 0;
  Usage key = Usage::None;
  Ref<SceneObject> shadowBlock1, shadowBlock2;
  float z2 = 0;  // this and the next two are the copies'
  std::string layer2;
  int sortingOrder2 = 0;
  float sizeExtend = 0;  // what the generator blocks around it, in world units
  AssetRef<Material> highMaterial;
  bool hadBuilt = false;  // the copies and the shadow meshes exist
};

// Two leaves that slide apart, for a key or for the level. An open door is a disabled one.
class LockDoorEntity final : public BubbleEntity, public IShadowPointsObject {
  ENGINE_CLASS(LockDoorEntity)

  static LockDoorEntity* Current() { return CurrentAs<LockDoorEntity>(); }

  // Lays it out shut. A negative width keeps the present one.
  void InitDoor(float setSize = -1);
  // Either one goes on from wherever the leaves are.
  void OpenDoor();
  void CloseDoor(bool ignoreTimeScale = false, std::function<void()> onCompleted = {});
  void SetAsNoKey();
  void ResetDoor();
  float Size() const { return size; }
  float CurrentSize() const { return currentSize; }
  LockDoor& View() const { return Deref(obj.As<LockDoor>()); }

  std::vector<Vec3> GetShadowPoints() const override { return {}; }
  bool TryInteract(PlayerEntity& player) override;
  void Init(const RenderObjectStatus* loadingStatus) override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void OnStart() override;
  void OnBeforeDestroyed() override;

  std::function<void(LockDoorEntity&)> OnOpen;   // as the leaves begin to move
  std::function<void(LockDoorEntity&)> OnClose;  // as soon as it is asked for
  bool IsOpened = false;                         // it was restored open
  // The last closing's, which the end of every slide after it calls, an opening's too.
  std::function<void()> onCompletedCallback;

 private:
  void LayOutView();
  void BuildCopiesAndShadows();
  void SetDoorOpen(float leftSize);
  void StopMoving();
  Routine FadeLock(bool evenWhenHidden);
  Routine Open(float seconds);
  Routine Close(float seconds, bool ignoreTimeScale, std::function<void()> onCompleted);
  Tween SlideTo(float leftSize, float seconds);
  float SlideTime(float distance) const;

  float size = 0;                              // the full width
  float currentSize = 0;                       // the width that is still shut
  std::vector<Ref<SceneObject>> shadowMeshes;  // of the leaves and their copies
  bool isFirstTime = true;                     // until the first Init
  Tween currentTween;
  RoutineHandle moving;
};

}  // namespace game
