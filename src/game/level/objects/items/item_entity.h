#pragma once

#include "game/foundation/types/item_types.h"
#include "game/foundation/types/option_value.h"
#include "game/foundation/types/power_up_types.h"
#include "game/foundation/types/price_info.h"
#include "game/level/objects/interactables/bubble_entity.h"

namespace engine {
class RigidBody;
}

namespace game {

enum class AudioUseType : int;
class ItemEntity;
class ItemPick;
class ObjectSprite;
struct RuneData;
struct WeightPowerUp;
struct WeightPowerUpSerialized;

// The rune that an item of that type stands for.
std::shared_ptr<RuneData> MakeRuneOf(const ItemData& item);

class ItemTriggerStatusData : public Described {
  ENGINE_CLASS(ItemTriggerStatusData)

  std::shared_ptr<ItemData> itemData;
  bool ask = false;              // never picked up by itself
  bool holdingBySystem = false;  // the level owns it, so it cannot be sold
  // Not saved, and nothing asks it: a pick's questions come from the item's own steps.
  std::function<bool(PlayerEntity&, ItemEntity&, bool)> OnPickAsk;
  float startTime = 0;               // level time
  bool haveShowedOnMiniMap = false;  // keeps its place in saves; the object's status has the real flag
  int recyclePrice = 0;
  bool dontAutoPickUp = false;  // currency that stays where it is
};

class ItemTriggerStatus final : public BubbleObjectStatus {
  ENGINE_CLASS(ItemTriggerStatus)

  std::shared_ptr<ItemTriggerStatusData> statusData;
};

class ItemTrigger : public BubbleObject {
  ENGINE_CLASS(ItemTrigger)

  std::unique_ptr<RenderEntity> CreateEntity() override;
  void OnCreate() override;

  Ref<ObjectSprite> spriteUp;     // a copy of the picture, drawn above it
  Ref<ObjectSprite> spriteFrame;  // this and the mask round off pictures that are icons
  Ref<SceneObject> iconMask;
  float showSize = 64;  // the picture's longer side, in pixels
  Ref<RigidBody> rigidbody2d;
  std::string originSortingLayerId;  // its sorting group's layer; a layer is known by its name
  int originSortingOrder = 0;
};

// An item lying in the level. It cannot be taken in its first second; then currency collects itself, small
// things are picked up by touch, and the rest waits for the player's command. Some expire, blinking first.
class ItemEntity : public BubbleEntity {
  ENGINE_CLASS(ItemEntity)

  // What a running pick waits for.
  ENGINE_NESTED_ENUM(PickState, Cancel, Interact, Confirm, RealPick, RealPickDontAsk, RealPickStep2);
  using Answer = std::function<void(bool)>;

  static constexpr float GoldAutoPickTime = 1;
  // The sounds of items by their usage; a potion of another usage has its own.
  static const std::unordered_map<Usage, AudioUseType> UsageDropAudioType;
  static const std::unordered_map<Usage, AudioUseType> UsagePickAudioType;
  static constexpr float EnableAfterTime = 1;
  static constexpr float BlinkFadeOutDuration = 10;
  static constexpr float scaleToSize = 34;  // kept from the old pictures; the view's showSize rules now

  ItemEntity();
  ~ItemEntity() override;
  static ItemEntity* Current() { return CurrentAs<ItemEntity>(); }

  void InitData(std::shared_ptr<ItemData> item, bool systemHold = false);
  void SetAsk();
  void SetDontAutoPick() { statusData->dontAutoPickUp = true; }
  void SetCannotSell() { statusData->holdingBySystem = true; }
  void PlayDropAudio() const;
  // Null while it is unmounted.
  RigidBody* Body() const;

  bool Sellable() const { return IsAvailableForRecycleNow().has_value(); }
  // Its price, when it can be sold now.
  std::optional<int> IsAvailableForRecycleNow() const;
  void Sell(PlayerEntity& player);

  // Picking it up may wait for panels, which go on with the state that they complete, or cancel.
  void Pick(PlayerEntity* player, bool showPick = true);
  void ContinuePick(PickState state);
  void CancelPick();
  void ContinueOrCancelPick(bool canPick, PickState state) { canPick ? ContinuePick(state) : CancelPick(); }
  void CancelPickAndSell();
  bool IsPicking() const { return currentPickProcess != nullptr; }
  // Makes a scroll offer the choice that was open when the run was saved.
  void SetAsRecoverPowerUpBook(std::vector<EffectTheme> themes, std::vector<WeightPowerUpSerialized> powerUps,
                               bool canRefresh);
  // A power-up chosen from a scroll goes to the run.
  static void OnConfirmPickPowerUp(const WeightPowerUp& powerUp);
  // -1 for what is not on sale.
  virtual int PurchasePrice() const { return -1; }

  std::vector<InteractAction> GenerateInteractActions(PlayerEntity& player) override;
  bool TryInteract(PlayerEntity& player) override;
  void Init(const RenderObjectStatus* loadingStatus) override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void OnStart() override;
  void FrameUpdate() override;
  void DestroyThis(bool immediately = false) override;

  std::shared_ptr<ItemData> data;
  std::shared_ptr<ItemTriggerStatusData> statusData;

 protected:
  virtual std::shared_ptr<ItemTriggerStatusData> CreateStatusData() const;
  // The last chance to refuse a pick: a stand asks here, and a shop takes its price.
  virtual void OnRealPick(PlayerEntity& player, Answer onNext, bool dontAsk);
  // The steps of a pick, which the item goes through as each answer comes.
  virtual std::shared_ptr<ItemPick> PickEnumerator(PlayerEntity* player, bool showPick);
  bool CheckShouldTrigger(PlayerEntity& player) override;

 private:
  friend class ItemPick;

  void OnVisibleInMiniMap(bool isFirst) override;
  SpriteRenderer* GetSpriteRendererForOutline() const override;
  void OnPlayerEnter(PlayerEntity& player) override;
  void OnPlayerStay(PlayerEntity& player) override { TryAutoPick(player); }
  void SetShowBubble(bool show, bool isTmp) override;

  ItemTrigger* View() const { return dynamic_cast<ItemTrigger*>(OwnView()); }
  void LoadData(std::shared_ptr<ItemData> item);
  void ApplyData();
  void ApplyReach();
  void SetSprite(ItemTrigger& view) const;
  static void SetMode(ItemTrigger& view, bool isIcon);
  void CollectCurrency();
  void CheckExpiry();
  void StartBlinkFadeOut(float duration);
  void CheckBlinkFadeOut(float timeLeft);
  void SetBlinkActive(bool active) const;
  void TryAutoPick(PlayerEntity& player);
  void ShowItemDescPopup(Answer onNext = {});
  void PlayPickAudio() const;

  float autoPickUpTime = 0;
  float enableTime = 0;
  // The rhythm of the blinking before it expires: seconds before the end, rising, so that it quickens.
  std::vector<float> BlinkFadeOutTimeStamps;
  float BlinkFadeOutTimeStampsTotalTime = 0;
  float BlinkFadeOutTimeStampsLastInterval = 0;
  int currentBlinkFadingIndex = -1;  // the next stamp to reach
  bool isBlinkingFadeOut = false;
  float currentBlinkFadingDuration = 0;
  Options::UIItemPopupType popupType{};  // as it was when the item last became current

  std::shared_ptr<ItemPick> currentPickProcess;
  PickState waitingPickState = PickState::Interact;  // what the next ContinuePick must name
  Ref<PlayerEntity> pickingPlayer;
  bool pickingDontAskAgain = false;  // a question was asked in this pick already
  std::vector<EffectTheme> loadingThemes;
  std::vector<WeightPowerUpSerialized> loadingPowerUps;
  bool loadingCanRefresh = false;
};

}  // namespace game
