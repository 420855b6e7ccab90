/*
 * Runs an item lying in the level, from its drop until it is picked, sold or expires. Init creates
 * or adopts the status that is saved, InitData fills it, and MountObj dresses whichever pooled
 * view the item receives. FrameUpdate then handles the delay before it can be used, the automatic
 * collection of currency and the blinking before expiry. Touching the item takes it at once if its
 * kind and the player's options allow; otherwise the bubble offers picking and selling. statusData
 * is shared with the save status, so lasting changes must be written there and not only to the
 * entity.
 */
#include "game/level/objects/items/item_entity.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/type.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/rune_data.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/run_context.h"
#include "game/foundation/types/options_data.h"
#include "game/foundation/types/saved_options.h"
#include "game/foundation/ui_index.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/level/objects/level_access.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/services/ad_helper.h"
#include "game/ui/run/panels/panel_item_desc.h"
#include "game/world/sprite/static_sprite.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using PopupType = Options::UIItemPopupType;

constexpr float kEquipmentScale = 0.7f;
// How near the hero must come, in world units. One that waits to be asked for, on a stand or in a shop,
// answers from the front of its counter too, and the nearest of its neighbours is the one offered.
constexpr float kLooseReach = 0.75f;
constexpr float kAskedReach = 1.3f;
constexpr float kFastestUsableSpeed = 0.1f;
constexpr float kBlinkIntervalStep = 1.0f / 60;
constexpr float kLongestBlinkInterval = 0.5f;
constexpr int kHiddenSortingOrder = -999;

// None for an item of a usage without a sound.
AudioUseType SoundOf(const ItemData& item, const std::unordered_map<Usage, AudioUseType>& byUsage,
                     AudioUseType potion) {
  // The usage decides first. Potions whose usage has no entry share one sound, and anything else
  // stays silent.
  if (const auto found = byUsage.find(item.usage); found != byUsage.end()) return found->second;
  return item.type == ItemType::Potion ? potion : AudioUseType::None;
}

// Such items are only ever taken at the player's command.
bool NeedsChoice(ItemType type) {
  using enum ItemType;
  return type == Equipment || type == Scroll || type == ScrollSpecific || type == ScrollHp ||
         type == ScrollLevelUp;
}

bool WantsPotion(const PlayerEntity& player, const ItemData& potion) {
  // Potions that restore neither health nor mana are left to the player in every mode.
  if (potion.usage != Usage::RecoverHp && potion.usage != Usage::RecoverMp) return false;
  const bool isHp = potion.usage == Usage::RecoverHp;
  const float maximum = isHp ? player.HpMax() : player.MpMax();
  const float missing = maximum - (isHp ? player.Hp() : player.Mp());
  switch (SavedOptions::Options().GetEnum<Options::PickPotionMode>(Options::Item::BattlePickPotionMode)) {
    case Options::PickPotionMode::Auto: return missing > 0;
    // Smart mode takes a potion only if nothing of it is wasted. With a value1 of 30 and a maximum
    // of 120 it restores 36, so at least 36 must be missing.
    case Options::PickPotionMode::Smart: return missing >= RoundToInt(potion.value1 * maximum / 100);
    default: return false;
  }
}

// What the hero of the pair who could use the item wears in its place.
std::shared_ptr<ItemData> WornInPlaceOf(const ItemData& item, PlayerEntity* player) {
  if (item.type != ItemType::Equipment || !item.equipData || player == nullptr) return nullptr;
  // The hero passed in is asked first, then the one in the back. The first who can use the item
  // settles the answer, even if that hero wears nothing in the slot.
  for (PlayerEntity* hero : {player, player->shifter ? player->shifter->GetBackPlayer() : nullptr}) {
    if (hero && hero->CanUseEquip(item)) return hero->data->Equipping()->equip.GetOr(item.equipData->type);
  }
  return nullptr;
}

void HideDescriptions() {
  // The HUD and either panel may be absent, so each is tested before it is hidden.
  const UIIndex* hud = UIIndex::Instance();
  if (hud && hud->panelItemDescPassing) hud->panelItemDescPassing->Hide();
  if (hud && hud->panelItemDescShort) hud->panelItemDescShort->Hide();
}

}  // namespace

ENGINE_DESCRIBE(ItemTriggerStatusData) {
  // The tags and keys identify the data in saves, so changing or reusing one makes existing saves
  // read wrongly.
  type.Union("IItemTriggerStatusData").Tag("IItemTriggerStatusData", 0);
  ENGINE_FIELD(itemData).Key(0);
  ENGINE_FIELD(ask).Key(1);
  ENGINE_FIELD(holdingBySystem).Key(2);
  ENGINE_FIELD(startTime).Key(3);
  ENGINE_FIELD(haveShowedOnMiniMap).Key(4);
  ENGINE_FIELD(recyclePrice).Key(5);
  ENGINE_FIELD(dontAutoPickUp).Key(6);
}

ENGINE_DESCRIBE(ItemTriggerStatus) {
  type.Base<BubbleObjectStatus>().Tag("IRenderObjectStatus", 7);
  ENGINE_FIELD(statusData).Key(14);
}

ENGINE_DESCRIBE(ItemTrigger) {
  type.Base<BubbleObject>();
  ENGINE_FIELDS(spriteUp, spriteFrame, iconMask, showSize, rigidbody2d);
}

ENGINE_DESCRIBE(ItemEntity) { type.Base<BubbleEntity>(); }

// Turns an item into a rune: value1 is the power-up's id and value2 the rune type. If no
// definition is registered for that id, level and type, one is generated from the power-up, which
// must then exist.
std::shared_ptr<RuneData> MakeRuneOf(const ItemData& item) {
  DataManager& registry = DataManager::Instance();
  const auto runeType = static_cast<RuneType>(item.value2);
  const MetaRuneData* definition = registry.TryGetMetaRuneDataByPowerUpId(item.value1, item.level, runeType);
  if (definition == nullptr)
    definition = registry.GenMetaRuneFromPowerUp(Deref(registry.GetPowerUp(item.value1)), runeType);
  return std::make_shared<RuneData>(Deref(definition));
}

std::unique_ptr<RenderEntity> ItemTrigger::CreateEntity() { return std::make_unique<ItemEntity>(); }

void ItemTrigger::OnCreate() {
  BubbleObject::OnCreate();
  // These originals are what SetBlinkActive restores after moving the view below the floor, so
  // they must be read before any blinking changes them.
  if (const auto* group = GetComponent<SortingGroup>()) {
    originSortingLayerId = group->sortingLayer;
    originSortingOrder = group->sortingOrder;
  }
}

ItemEntity::ItemEntity() { SetPoolLevel(PoolLevel::Outside); }

ItemEntity::~ItemEntity() = default;

std::shared_ptr<ItemTriggerStatusData> ItemEntity::CreateStatusData() const {
  return std::make_shared<ItemTriggerStatusData>();
}

void ItemEntity::Init(const RenderObjectStatus* loadingStatus) {
  BubbleEntity::Init(loadingStatus);
  const auto* status = dynamic_cast<const ItemTriggerStatus*>(loadingStatus);
  if (status && status->statusData) {
    // The status object is adopted, not copied. Its startTime is kept, so a loaded item goes on
    // ageing from its first drop instead of getting its full time again.
    statusData = status->statusData;
    LoadData(statusData->itemData);
  } else {
    statusData = CreateStatusData();
    statusData->startTime = LevelAccess::LevelTime();
  }
}

std::shared_ptr<RenderObjectStatus> ItemEntity::GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving) {
  const auto status = GivenOrNew<ItemTriggerStatus>(saving);
  // The live object is handed over, so changes made to the item before the status is written out
  // show up in it.
  status->statusData = statusData;
  return BubbleEntity::GetSaveStatus(status);
}

void ItemEntity::LoadData(std::shared_ptr<ItemData> item) {
  // data and statusData->itemData must point to the same object, or the save would describe
  // another item than the one on the floor. statusData has to exist already, which Init sees to.
  statusData->itemData = data = std::move(item);
  MapRenderController* map = MapRenderController::Current();
  if (map && data && data->usage == Usage::KeyGold) map->GenKey(Position2D());
}

void ItemEntity::InitData(std::shared_ptr<ItemData> item, bool systemHold) {
  LoadData(std::move(item));
  statusData->holdingBySystem = systemHold;
  // RandomPrice is asked once and the result stored, so the price shown is the price paid. The
  // fraction is cut off: a rate of 0.3 and a price of 55 give 16.
  statusData->recyclePrice =
      TruncateToInt(DataManager::Instance().gameConst->ItemRecyclePriceRate * Deref(data).RandomPrice());
  bubbleEnable = NeedsChoice(data->type) || data->type == ItemType::Potion;
  if (IsMounted()) {
    // An item without a view needs no call here, since MountObj applies the data once it is set.
    ApplyData();
  } else {
    EnsureMounted();
  }
}

// Makes the item wait for the player's command, whatever its kind. It belongs after InitData,
// which sets bubbleEnable by type alone and would take the bubble away from gold, for example.
void ItemEntity::SetAsk() {
  statusData->ask = true;
  bubbleEnable = true;
  if (IsMounted()) ApplyReach();
}

// The view is shared through a pool, so every item sets its own reach.
void ItemEntity::ApplyReach() {
  if (auto* reach = Deref(View()).GetComponent<CircleCollider>())
    reach->SetRadius(statusData->ask ? kAskedReach : kLooseReach);
}

void ItemEntity::MountObj(RenderObject& view, bool applyStatus) {
  BubbleEntity::MountObj(view, applyStatus);
  if (data) ApplyData();
  // The pooled view may have been given back in the hidden half of a blink by the item that had it
  // before.
  SetBlinkActive(true);
}

void ItemEntity::ApplyData() {
  ItemTrigger& view = Deref(View());
  ApplyReach();
  SetSprite(view);
  SetMode(view, /*isIcon=*/data->type == ItemType::ScrollSpecific);
  if (data->scale > 0) SetLocalScale(Vec3(data->scale));
}

void ItemEntity::SetSprite(ItemTrigger& view) const {
  const Sprite* sprite = data->GetDropSprite();
  float scale = 1;
  if (data->type == ItemType::Equipment) {
    // Equipment has a fixed scale. Other sprites are fitted by their longer side: with a showSize
    // of 48, a sprite of 96 by 64 is scaled by 0.5. Without a sprite or a showSize the scale stays
    // 1.
    scale = kEquipmentScale;
  } else if (view.showSize > 0 && sprite) {
    scale = view.showSize / std::max(sprite->pixelSize.x, sprite->pixelSize.y);
  }
  for (ObjectSprite* picture : {view.spriteController.Get(), view.spriteUp.Get()}) {
    if (picture == nullptr) continue;
    picture->SetSprite(sprite);
    picture->GetTransform().SetLocalScale(Vec3(scale));
    // The shadow is refreshed after the sprite and scale are set, so that it follows both.
    picture->UpdateShadow(/*force=*/true);
  }
}

void ItemEntity::SetMode(ItemTrigger& view, bool isIcon) {
  // Frame and mask are switched in both directions, because the view may last have shown an item
  // of the other kind.
  if (view.spriteFrame) view.spriteFrame->Object().SetActive(isIcon);
  if (view.iconMask) view.iconMask->SetActive(isIcon);
  for (ObjectSprite* picture : {view.spriteController.Get(), view.spriteUp.Get()}) {
    if (picture == nullptr) continue;
    picture->MainRenderer().maskInteraction =
        isIcon ? MaskInteraction::VisibleInsideMask : MaskInteraction::None;
    picture->SetShadowActive(!isIcon);
  }
}

SpriteRenderer* ItemEntity::GetSpriteRendererForOutline() const {
  const auto* frame = View()->spriteFrame.As<StaticSprite>();
  // An item shown as an icon is outlined around its frame, not around the picture inside it.
  return frame && frame->Object().IsActive() ? frame->spriteRenderer.Get()
                                             : BubbleEntity::GetSpriteRendererForOutline();
}

RigidBody* ItemEntity::Body() const { return View() ? View()->rigidbody2d.Get() : nullptr; }

void ItemEntity::OnStart() {
  BubbleEntity::OnStart();
  if (RigidBody* body = Body()) body->SetVelocity({});
  // The item starts disabled, and FrameUpdate enables it when EnableAfterTime has passed. The
  // timers and the blink state are cleared so that nothing carries over from an earlier use of the
  // entity.
  SetEnable(false);
  autoPickUpTime = enableTime = 0;
  isBlinkingFadeOut = false;
  SetBlinkActive(true);
}

void ItemEntity::FrameUpdate() {
  BubbleEntity::FrameUpdate();
  if (!data) return;
  if (data->type == ItemType::Currency) {
    CollectCurrency();
    // CollectCurrency may have picked the item and left it discarded, and the steps below must not
    // touch it then.
    if (IsTrash()) return;
  } else if (!Body() || Approximately(Body()->Velocity(), Vec2(0))) {
    // Other items get this only once they have come to rest or have no body, so not while they are
    // still flying.
    SetPoolObjectOutOfView(true);
  }
  if (enableTime < EnableAfterTime) {
    enableTime += Clock::DeltaTime();
    if (enableTime >= EnableAfterTime) SetEnable(true);
  }
  if (data->time > 0) CheckExpiry();
}

void ItemEntity::CollectCurrency() {
  // Currency for sale or on a stand has ask set and must not fly to the hero by itself.
  if (statusData->dontAutoPickUp || statusData->ask) return;
  autoPickUpTime += Clock::DeltaTime();
  const RunContext* run = RunContext::Current();
  PlayerEntity* player = run ? run->Hero() : nullptr;
  // The wait counts from OnStart and goes on while the item is still disabled. IsPicking keeps a
  // pick in progress from being started again on the next frame.
  if (autoPickUpTime >= GoldAutoPickTime && Enable() && player && !IsPicking()) Pick(player);
}

void ItemEntity::CheckExpiry() {
  // Age is measured in level time. An item with a time of 30 that was dropped at 100 has 5 left at
  // 125.
  const float timeLeft = data->time - (LevelAccess::LevelTime() - statusData->startTime);
  if (timeLeft <= 0) return DestroyThis();
  if (isBlinkingFadeOut) {
    CheckBlinkFadeOut(timeLeft);
  } else if (timeLeft <= BlinkFadeOutDuration) {
    StartBlinkFadeOut(BlinkFadeOutDuration);
  }
}

// The stamps are laid backwards from the end, so the blinking quickens as the end nears.
void ItemEntity::StartBlinkFadeOut(float duration) {
  isBlinkingFadeOut = true;
  currentBlinkFadingDuration = duration;
  std::vector<float>& stamps = BlinkFadeOutTimeStamps;
  while (BlinkFadeOutTimeStampsTotalTime < duration) {
    const float interval = BlinkFadeOutTimeStampsLastInterval =
        std::min(BlinkFadeOutTimeStampsLastInterval + kBlinkIntervalStep, kLongestBlinkInterval);
    const float last = BlinkFadeOutTimeStampsTotalTime;
    stamps.insert(stamps.end(), {last + interval, last + 2 * interval});
    BlinkFadeOutTimeStampsTotalTime = stamps.back();
  }
  // This picks the last stamp not above the duration, where the countdown begins. Should every
  // stamp be larger, index 0 is used.
  currentBlinkFadingIndex =
      std::max(static_cast<int>(std::ranges::upper_bound(stamps, duration) - stamps.begin()) - 1, 0);
}

void ItemEntity::CheckBlinkFadeOut(float timeLeft) {
  const int index = currentBlinkFadingIndex;
  if (index < 0 || timeLeft > BlinkFadeOutTimeStamps[index]) return;
  // Each stamp reached flips the state and moves to the next smaller one, at most one per call.
  // Odd indices hide the item and even ones show it, so the last stamp, index 0, leaves it
  // visible; after that the index is -1 and the check above returns.
  SetBlinkActive(currentBlinkFadingIndex-- % 2 == 0);
}

// Hidden, it lies under the floor.
void ItemEntity::SetBlinkActive(bool active) const {
  auto* group = GetViewComponent<SortingGroup>();
  if (group == nullptr) return;
  // Changing the sorting instead of deactivating the view leaves its collider working, so a
  // blinking item can still be taken.
  group->sortingLayer = active ? View()->originSortingLayerId : "Default";
  group->sortingOrder = active ? View()->originSortingOrder : kHiddenSortingOrder;
}

bool ItemEntity::CheckShouldTrigger(PlayerEntity& player) {
  // A thrown item has to slow down first. One without a body counts as being at rest.
  return data && (!Body() || Length(Body()->Velocity()) <= kFastestUsableSpeed) &&
         player.CheckItemShouldTrigger(*data);
}

void ItemEntity::OnPlayerEnter(PlayerEntity& player) {
  // Only the hero controlled on this machine collects by touch.
  if (IsLocalControlling(player)) TryAutoPick(player);
}

void ItemEntity::TryAutoPick(PlayerEntity& player) {
  // What remains after this test is taken on touch, except potions, which also have to suit the
  // player's pick-up option.
  if (!data || statusData->ask || IsPicking() || NeedsChoice(data->type)) return;
  if (data->type != ItemType::Potion || WantsPotion(player, *data)) Pick(&player);
}

bool ItemEntity::TryInteract(PlayerEntity& player) {
  // The player has asked for it, so neither the potion option nor the kind of item matters here.
  Pick(&player);
  return true;
}

std::vector<BubbleEntity::InteractAction> ItemEntity::GenerateInteractActions(PlayerEntity& player) {
  std::vector<InteractAction> actions = BubbleEntity::GenerateInteractActions(player);
  if (Sellable()) {
    actions.push_back(MakeInteractAction(
        player, /*isHold=*/true,
        [](BubbleEntity& item, PlayerEntity& seller) { static_cast<ItemEntity&>(item).Sell(seller); }));
  }
  return actions;
}

// Returns the selling price, or nothing if the item cannot be sold now. Equipment can be sold
// unless the system holds it; a health potion also needs the hero to have the PotionHpSellable
// effect, so the answer may change while the item lies there.
std::optional<int> ItemEntity::IsAvailableForRecycleNow() const {
  if (statusData->holdingBySystem) return std::nullopt;
  const RunContext* run = RunContext::Current();
  const PlayerEntity* player = run ? run->Hero() : nullptr;
  const bool isSellablePotion = data->type == ItemType::Potion && data->usage == Usage::RecoverHp && player &&
                                player->HaveEffect(EffectTypeNew::PotionHpSellable);
  if (data->type != ItemType::Equipment && !isSellablePotion) return std::nullopt;
  return statusData->recyclePrice;
}

void ItemEntity::Sell(PlayerEntity& player) {
  if (statusData->holdingBySystem) return LogWarning("Sell Error");
  const int price = statusData->recyclePrice;
  std::string message;
  if (data->type == ItemType::Potion && data->usage == Usage::RecoverHp) {
    message = FormatText(MLString(MLKey::game_item_sellItemMsg).Value(), data->GetName(), price);
  } else if (data->type == ItemType::Equipment) {
    message =
        FormatText(MLString(MLKey::game_item_sellWeaponMsg).Value(), data->GetName(), data->level, price);
  } else {
    // Any other kind is refused before a notice is sent or gold dropped, and the item stays.
    return LogWarning("Sell Invalid");
  }
  OnStatisticsNotice(CountNotice(RecordItem::PlayerSellItem, data->type, data->level, price));
  // The price is added here because the gold is only dropped on the floor below and is not yet in
  // the backpack.
  OnStatisticsNotice(SellItemNotice{*data, price, player.backpack->Gold() + price});
  OnHudNotice(SimpleMessageNotice{message});
  AudioManager::PlayRandomSfx(AudioUseType::DungeonPurchase, Position2D());
  GameFunctions::DropGolds(Position(), price);
  // This comes last, since the steps above still read the item's data and position.
  DestroyThis();
}

void ItemEntity::SetShowBubble(bool show, bool isTmp) {
  // A temporary change moves the button and the panels but leaves the remembered state alone.
  if (!isTmp) isShowingBubble = show;
  SetInteractButton(show);
  if (!show || OwnView() == nullptr) return HideDescriptions();
  // The option is read each time the bubble is shown, so a change made during the run takes effect
  // at the next one. Under Hide and HideAndConfirm only the button appears.
  popupType = SavedOptions::Options().GetEnum<PopupType>(Options::Item::UIItemPopup);
  if (popupType != PopupType::Hide && popupType != PopupType::HideAndConfirm) ShowItemDescPopup();
}

// Shows the description in the form popupType asks for. Under HideAndConfirm it opens a pausing
// panel and reports the answer through onNext; otherwise it fills a passing HUD panel and onNext
// is not called. popupType is the value SetShowBubble last read.
void ItemEntity::ShowItemDescPopup(Answer onNext) {
  const RunContext* run = RunContext::Current();
  PlayerEntity* player = run ? run->Hero() : nullptr;
  // The cast gives null for an item that is not on sale. The Ref matters because the confirmation
  // panel answers later, when the shop item may be gone.
  const Ref<ShopItemEntity> onSale = dynamic_cast<ShopItemEntity*>(this);
  const bool canPayByAd = onSale && onSale->CanPayByAd();
  const auto describeIn = [&](auto& panel) {
    panel.Init(data, WornInPlaceOf(*data, player), player,
               onSale ? PanelItemDesc::InteractType::Purchase : PanelItemDesc::InteractType::Pick,
               IsAvailableForRecycleNow().value_or(-1), PurchasePrice(), canPayByAd,
               canPayByAd && AdHelper::GetAdRemainCount(AdScene::GameShop) < 1);
  };

  if (popupType == PopupType::HideAndConfirm) {
    auto& panel = Deref(PanelHost::Current()->GetPanel<PanelPickItem>(PanelType::PickItem));
    const auto confirm = [onSale, onNext](bool byAd) {
      // The way of paying must be noted before onNext runs, so that whatever handles the answer
      // finds it set.
      if (onSale) onSale->wantPayByAd = byAd;
      onNext(true);
    };
    panel.onConfirm = std::bind_front(confirm, false);
    panel.onConfirmSecond = std::bind_front(confirm, true);
    panel.onCancel = std::bind_front(onNext, false);
    panel.onSell = [item = Ref(this)] {
      if (item) item->CancelPickAndSell();
    };
    describeIn(panel);
    panel.PushAndPause();
  } else if (const UIIndex* hud = UIIndex::Instance()) {
    PanelItemDesc* panel = hud->panelItemDescPassing;
    if (popupType == PopupType::Brief) panel = hud->panelItemDescShort;
    describeIn(Deref(panel));
    panel->Show();
    // Shop items get the panel directly over or under them, others leave its place to the panel.
    onSale ? panel->SetPosOverOrUnder(player, Position()) : panel->SetPosAuto(player, Position());
  }
}

void ItemEntity::OnVisibleInMiniMap(bool isFirst) {
  if (!data) return;
  if (isFirst && data->type == ItemType::ScrollSpecific) {
    // A specific scroll is settled when the map first shows it, and the view is dressed again
    // because its picture may have changed.
    data->SolidScrollSpecific();
    ApplyData();
  }
  GameFunctions::TryShowItemOnMiniMap(*this, /*force=*/true);
}

// Usages missing here fall back to the potion sound or to silence in SoundOf. A new usage
// therefore needs an entry in both tables to be heard when dropped and when picked.
const std::unordered_map<Usage, AudioUseType> ItemEntity::UsageDropAudioType = {
    {Usage::Weapon, AudioUseType::ItemDropWeapon},
    {Usage::Gold, AudioUseType::ItemDropCoin},
    {Usage::Diamond, AudioUseType::ItemDropDiamond},
    {Usage::PowerUpScroll, AudioUseType::ItemDropPowerUp},
    {Usage::PowerUpSpecific, AudioUseType::ItemDropPowerUpSpecific},
    {Usage::PowerUpHeart, AudioUseType::ItemDropHeart},
    {Usage::PowerUpLevelUp, AudioUseType::ItemDropPowerUp}};

const std::unordered_map<Usage, AudioUseType> ItemEntity::UsagePickAudioType = {
    {Usage::Weapon, AudioUseType::ItemPickWeapon},
    {Usage::Gold, AudioUseType::ItemPickCoin},
    {Usage::Diamond, AudioUseType::ItemPickDiamond},
    {Usage::PowerUpScroll, AudioUseType::ItemPickPowerUp},
    {Usage::PowerUpSpecific, AudioUseType::ItemPickPowerUpSpecific},
    {Usage::PowerUpHeart, AudioUseType::ItemPickHeart},
    {Usage::PowerUpLevelUp, AudioUseType::ItemPickPowerUp}};

void ItemEntity::PlayDropAudio() const {
  if (const AudioUseType sound = SoundOf(*data, UsageDropAudioType, AudioUseType::ItemDropPotion);
      sound != AudioUseType::None) {
    AudioManager::PlayRandomSfx(sound, Position2D());
  }
}

void ItemEntity::PlayPickAudio() const {
  if (const AudioUseType sound = SoundOf(*data, UsagePickAudioType, AudioUseType::ItemPickPotion);
      sound != AudioUseType::None) {
    AudioManager::PlayRandomSfx(sound, Position2D());
  }
}

void ItemEntity::DestroyThis(bool immediately) {
  // The item is disabled and taken off its parent and the mini-map before the base class disposes
  // of it, so that nothing can still offer it or point to it.
  SetEnable(false);
  RemoveFromParentEntity();
  if (MapRenderController* map = MapRenderController::Current()) map->RemoveMiniMapItem(*this);
  BubbleEntity::DestroyThis(immediately);
}

}  // namespace game
