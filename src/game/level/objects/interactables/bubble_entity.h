#pragma once

#include "game/foundation/types/input_cmd.h"
#include "game/foundation/types/ml_string.h"
#include "game/world/entity/render_entity.h"

namespace engine {
class Collider;
class Sprite;
class SpriteRenderer;
class WorldLabel;
}  // namespace engine

namespace game {

class PlayerEntity;
struct ItemData;

class BubbleObjectStatus : public RenderObjectStatus {
  ENGINE_CLASS(BubbleObjectStatus)

  bool isEnable = false;
  bool bubbleEnable = true;
  bool canInteract = false;
  bool haveShowedInMiniMap = false;
};

// The view of something that the player walks up to and uses. It needs a trigger collider.
class BubbleObject : public RenderObject {
  ENGINE_CLASS(BubbleObject)

  std::unique_ptr<RenderEntity> CreateEntity() override;
  // These switch the triggers at and below it, and with `includeBlock` the solid colliders too.
  void CollidersOn(bool includeBlock = false) { SetColliders(true, includeBlock); }
  void CollidersOff(bool includeBlock = false) { SetColliders(false, includeBlock); }

  InputCmd InteractCmd = InputCmd::Interact;  // kept in the templates; the actions always bind Interact
  MLString interectDesc;                      // the prompt; empty for the usual one
  MLString cantInteractDesc;                  // the prompt while it cannot help
  Ref<Transform> bubbleAnchorPoint;
  std::vector<Ref<Collider>> savedCols;  // found by the last CollidersOn

 private:
  void SetColliders(bool on, bool includeBlock);
};

// Something that the player can use. Of all that the player stands at, the nearest is the current one: it
// shows its prompt and outline, and the player listens to its actions.
class BubbleEntity : public RenderEntity {
  ENGINE_CLASS(BubbleEntity)

  // A command that the player listens to while the object is current.
  struct InteractAction {
    void Invoke() const;

    InputCmdActionBinding cmd;
    MLString desc;
    Ref<BubbleEntity> entity;
    Ref<PlayerEntity> player;
    std::function<void(BubbleEntity&, PlayerEntity&)> action;
  };

  // Only one in the hero's reach: it is enabled, in view and in play, and the hero touched it at the last
  // physics step.
  static BubbleEntity* Current();
  static void ClearCurrent();
  // Null unless the current one is of exactly that class.
  template <class T>
  static T* CurrentAs() {
    BubbleEntity* current = Current();
    return current && &current->GetType() == &T::StaticType() ? static_cast<T*>(current) : nullptr;
  }

  // A disabled one has its triggers off, and is never current.
  bool Enable() const { return isEnable; }
  void SetEnable(bool value);
  // It shows why it cannot help, in place of the button.
  virtual bool IsFakeInteract() const { return isFakeInteract; }
  void SetIsFakeInteract(bool value) { isFakeInteract = value; }
  void SetBubbleEnable(bool enable) { bubbleEnable = enable; }
  // Stops being the current one.
  void Off();

  // Around a pause.
  void TempTryHideBubble();
  void TempResumeBubble();

  virtual std::vector<InteractAction> GenerateInteractActions(PlayerEntity& player);
  virtual bool TryInteract(PlayerEntity& /*player*/) { return false; }

  void Init(const RenderObjectStatus* loadingStatus) override;
  void LateInit(const RenderObjectStatus* loadingStatus) override;
  bool RequireLateInit() const override { return true; }
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  // Stored out of view, it hears no more contacts, and so would stay current wherever the hero went.
  void UnMountObj(bool saveData) override;
  void OnDeactivated() override { Off(); }
  void OnBeforeDestroyed() override { Off(); }
  void FrameUpdate() override;
  void FixedStepUpdate() override;
  void TriggerEnter(Collider& other) override;
  void TriggerStay(Collider& other) override;

  bool CanInteract = true;
  bool HaveShowInMiniMap = false;  // its cell has been visited

 protected:
  InteractAction MakeInteractAction(PlayerEntity& player, bool isHold,
                                    std::function<void(BubbleEntity&, PlayerEntity&)> action);
  // The local player's character, while the player controls it.
  static bool IsLocalControlling(const PlayerEntity& player);

  virtual bool CheckVisibleInMiniMap() const;
  // Again after a restore, then with `isFirst` false.
  virtual void OnVisibleInMiniMap(bool /*isFirst*/) {}
  virtual SpriteRenderer* GetSpriteRendererForOutline() const;
  virtual void OnPlayerEnter(PlayerEntity& /*player*/) {}
  // Once, each time that it becomes current.
  virtual void OnPlayerStay(PlayerEntity& /*player*/) {}
  virtual void OnPlayerLeave() {}
  virtual bool CheckShouldTrigger(PlayerEntity& /*player*/) { return true; }
  // A temporary change leaves `isShowingBubble` as it is.
  virtual void SetShowBubble(bool show, bool isTmp);
  // The object's own button beside the prompt, where it has one.
  virtual void SetInteractButton(bool /*show*/) {}
  virtual bool CanResumeBubble() const { return true; }

  bool bubbleEnable = true;
  bool isShowingBubble = false;

 private:
  BubbleObject* View() const { return dynamic_cast<BubbleObject*>(OwnView()); }
  void ApplyEnable();
  void ShowOutline() const;

  bool isEnable = true;
  bool isFakeInteract = false;
  bool isSavedEnable = false;  // it was enabled when a pause began
  bool isPlayerClose = false;  // in this physics step
  bool isPlayerCloseLastFrame = false;
};

// A label in the world that describes an item.
class BubbleCurrent final : public Component {
  ENGINE_CLASS(BubbleCurrent)

  void Init(const ItemData& data);

  Ref<WorldLabel> describeText;
  Ref<SpriteRenderer> icon;
};

}  // namespace game
