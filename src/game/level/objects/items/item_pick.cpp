// Picking an item up is a chain of steps. Between two of them the pick waits for a PickState, which a panel,
// a dialog or the shop's till completes by calling ItemEntity::ContinuePick; any of them may cancel it
// instead.

#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/rune_data.h"
#include "game/flow/game_session.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_control.h"
#include "game/foundation/types/options_data.h"
#include "game/level/objects/items/select_from_two_entity.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/player/player_entity.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/ui/run/hud/float_text_entity.h"
#include "game/ui/run/panels/panel_pick_power_up.h"
#include "game/world/manager/objects_manager.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using PickState = ItemEntity::PickState;
using PopupType = Options::UIItemPopupType;

// The size asked of a random draw; an offer from a scroll's own list or from a save is not held to
// it.
constexpr int kOfferCount = 3;

PlayerEntity* LocalHero() {
  const RunContext* run = RunContext::Current();
  return run ? run->Hero() : nullptr;
}

// Returns a reference, so the empty list for "no run" is static and outlives the call.
// CheckPowerUp then counts 0 heroes and falls back to the picker.
const std::vector<Ref<PlayerEntity>>& LocalHeroes() {
  static const std::vector<Ref<PlayerEntity>> none;
  const RunContext* run = RunContext::Current();
  return run ? run->Heroes() : none;
}
constexpr int kBottomlessPool = 99;  // lets a restored offer be drawn again

// What a level-up scroll says when nothing can be raised.
const MLString game_powerUp_no_levelup("#game/power up/no levelup");

// Equipment and ScrollSpecific are not listed: they ask through ChooseSlot and ConfirmPowerUp, so
// Begin shows no description for them.
bool HasPopup(ItemType type) {
  using enum ItemType;
  return type == Scroll || type == Potion || type == ScrollHp || type == ScrollLevelUp;
}

PanelPickPowerUp& PowerUpPanel() {
  return Deref(PanelHost::Current()->GetPanel<PanelPickPowerUp>(PanelType::PickPowerUp));
}

// A heart works on one hero of the pair, so the message names the one whose health rose.
void SayHealthRose(const PlayerEntity& hero, int rise) {
  if (rise <= 0) return;
  OnHudNotice(
      SimpleMessageNotice{FormatText(MLString(MLKey::game_item_heartTaken).Value(), HeroName(hero), rise)});
}

}  // namespace

// One attempt to pick one item up. The item owns it, and lets go of it to cancel.
class ItemPick {
 public:
  ItemPick(ItemEntity& item, bool showPick)
      : item(item),
        data(*item.data),
        shop(dynamic_cast<ShopItemEntity*>(&item)),
        player(item.pickingPlayer),
        showPick(showPick),
        waitingPickState(item.waitingPickState),
        dontAskAgain(item.pickingDontAskAgain) {}

  PickState Waiting() const { return waitingPickState; }
  // `next` starts at Begin and is moved on by WaitFor. Steps that call one another directly, as
  // CheckPrice calls PickByType, run on within the same call.
  void Continue() { (this->*next)(); }

 private:
  using Step = void (ItemPick::*)();

  // Comes before whatever may answer, because that can answer at once.
  void WaitFor(PickState state, Step then) {
    waitingPickState = state;
    next = then;
  }

  // A panel may outlive the item, so the answer holds a Ref and does nothing once the item is
  // gone. A yes must name the state awaited when it arrives; a no cancels whatever the state.
  ItemEntity::Answer AnswerFor(PickState state) const {
    return [item = Ref(&item), state](bool goOn) {
      if (item) item->ContinueOrCancelPick(goOn, state);
    };
  }

  // The gate before the steps that hand something over. OnRealPick is virtual, and `then` runs
  // once it answers yes; on a no the pick ends and the item stays.
  void RealPick(Step then) {
    WaitFor(PickState::RealPick, then);
    item.OnRealPick(*player, AnswerFor(PickState::RealPick), dontAskAgain);
  }

  void Begin() {
    if (!player || (!player->IsControlling() && !player->IsBackup)) return item.CancelPick();
    const bool asks = item.popupType == PopupType::HideAndConfirm;
    // Under Hide or HideAndConfirm these types keep the way of paying already stored in the shop
    // item, which CheckPrice would otherwise reset.
    dontChangeAd = HasPopup(data.type) && (asks || item.popupType == PopupType::Hide);
    if (!asks || !HasPopup(data.type)) return CheckPrice();
    // The description says nothing of a stand's other offers; its own question still comes.
    dontAskAgain = !item.ParentEntity.As<SelectFromTwoEntity>();
    WaitFor(PickState::Confirm, &ItemPick::CheckPrice);
    item.ShowItemDescPopup(AnswerFor(PickState::Confirm));
  }

  // What cannot be afforded goes straight to the till, which says so.
  void CheckPrice() {
    if (shop == nullptr) return PickByType();
    // The option as it is now. Begin used item.popupType, taken when the item last became current,
    // so the two differ if the option was changed in between.
    const auto popupType = UserDataManager::Options().GetEnum<PopupType>(Options::Item::UIItemPopup);
    if (popupType == PopupType::Hide || popupType == PopupType::HideAndConfirm) {
      canWatchAd = shop->CanPayByAd();
      if (canWatchAd && !dontChangeAd) shop->wantPayByAd = false;
    }
    // CheckCanBuy has to stay left of the ||. It is handed the new priceInfo, which the later
    // panels receive; with canWatchAd first, a true value would skip the call and leave priceInfo
    // empty.
    if (shop->CheckCanBuy(*player, priceInfo.emplace()) || canWatchAd) return PickByType();
    RealPick(&ItemPick::PickByType);
  }

  // Types that need a choice or a test do that before RealPick, so that a refusal comes before the
  // price is taken. An unknown type is logged but still ends in Succeed, which removes the item.
  void PickByType() {
    switch (data.type) {
      case ItemType::Equipment: return ChooseSlot();
      case ItemType::Trigger:
      case ItemType::Potion: return CheckConsume();
      case ItemType::Scroll:
      case ItemType::ScrollLevelUp: return CheckScroll();
      case ItemType::ScrollSpecific:
      case ItemType::ScrollHp: return CheckPowerUp();
      case ItemType::Rune: return RealPick(&ItemPick::TakeRune);
      case ItemType::Consumable:
      case ItemType::Currency:
      case ItemType::SkillBook: return RealPick(&ItemPick::PutInBackpack);
      default: LogError("Pick Unknown Item {} {}", data.type, data.name); return Succeed();
    }
  }

  // Equipment

  void ChooseSlot() {
    // Choosing a slot counts as the question, so a stand does not ask again in OnRealPick.
    dontAskAgain = true;
    WaitFor(PickState::Confirm, &ItemPick::PayForEquipment);
    const auto onConfirm = [item = Ref(&item)](int slot, bool watchAd, bool sellThis) {
      // The pick may have been cancelled by now, and currentPickProcess would be null on the next
      // line.
      if (!item || !item->IsPicking()) return;
      item->currentPickProcess->slot = slot;
      if (auto* onSale = item.As<ShopItemEntity>()) onSale->wantPayByAd = watchAd;
      // Slot 0 or higher goes on to PayForEquipment and -1 cancels, but sellThis outranks both.
      sellThis ? item->CancelPickAndSell() : item->ContinueOrCancelPick(slot >= 0, PickState::Confirm);
    };
    if (!player->CheckPickEquipment(item, onConfirm, priceInfo, canWatchAd)) item.CancelPick();
  }

  void PayForEquipment() { RealPick(&ItemPick::Equip); }

  void Equip() {
    player->RealPickEquipment(item, slot);
    Succeed();
  }

  // Potions, and other things that act at once

  void CheckConsume() {
    showPick = false;
    // A dry run first, so that a potion the hero cannot use is refused before a shop takes its
    // price. Consume repeats the call in earnest and may still be refused, as time can pass while
    // the pick waits.
    player->ConsumeItem(item.Position(), data, /*checkOnly=*/true) ? RealPick(&ItemPick::Consume)
                                                                   : item.CancelPick();
  }

  void Consume() {
    player->ConsumeItem(item.Position(), data, /*checkOnly=*/false) ? Succeed() : item.CancelPick();
  }

  // Scrolls that offer a choice

  void CheckScroll() {
    if (auto* run = RunControl::Current()) run->SetPickingSkillBookItem(&item);
    showPick = false;
    if (player->Status() == RoleState::Skill) return item.CancelPick();
    BuildOffer();
    // The offer is built before RealPick, so a scroll with nothing to give is neither paid for nor
    // used up. Themes alone suffice, since their power-ups are drawn after the theme is chosen.
    if (!offers.empty() || !themes.empty()) return RealPick(&ItemPick::OpenScroll);
    if (data.type == ItemType::ScrollLevelUp) {
      OnFightFeedback(
          FloatTextNotice{game_powerUp_no_levelup.Value(), FloatTextStyle::Fail, Vec2(player->Position())});
    }
    item.CancelPick();
  }

  void DrawOffers(EffectTheme forTheme) {
    theme = forTheme;
    offers = DataManager::Instance().GetRandomPowerUps(poolCount, {.count = kOfferCount, .forTheme = theme});
  }

  // The first source that applies wins: upgrades for a level-up scroll, then a saved choice, then
  // the scroll's own list if it has two or more values, then a random draw.
  void BuildOffer() {
    const DataManager& registry = DataManager::Instance();
    if (data.type == ItemType::ScrollLevelUp) return DrawOffers(EffectTheme::Upgrade);
    if (!item.loadingPowerUps.empty() || !item.loadingThemes.empty()) return RestoreOffer();
    if (data.values.size() > 1) {
      offers = registry.GetSpecificPowerUps(data.values);
      return;
    }
    const PowerUpStatus* talent = player->GetOneTalentByMetaType(EffectSubType::MetaSkillBookTheme);
    // A talent value of 2 asks for 3 themes to choose from. At 0, or without the talent, chaos
    // power-ups are drawn at once and `themes` stays empty.
    const int extraThemes = talent ? talent->GetInt(EffectParameter::EffectValue) : 0;
    if (extraThemes <= 0) return DrawOffers(EffectTheme::Chaos);
    themes = registry.GetRandomPowerUpThemesIncludingChaos(extraThemes + 1);
  }

  void RestoreOffer() {
    // ShowOffers allows a refresh while there are fewer offers than poolCount: with 3 offers, 3 <
    // 99 allows it and 3 < 0 does not. A scroll with its own list leaves poolCount at 0, so it
    // cannot be refreshed either.
    poolCount = item.loadingCanRefresh ? kBottomlessPool : 0;
    if (item.loadingPowerUps.empty()) {
      for (const EffectTheme saved : item.loadingThemes) themes.emplace_back().theme = saved;
      return;
    }
    // Here the first saved theme is the one already chosen. `themes` stays empty, so OpenScroll
    // goes straight to the offers.
    theme = item.loadingThemes.empty() ? EffectTheme::Chaos : item.loadingThemes.front();
    for (const WeightPowerUpSerialized& saved : item.loadingPowerUps) {
      std::optional<WeightPowerUp> offer = WeightPowerUp::FromSerialized(saved);
      // A power-up that cannot be restored is left out. If none remains, CheckScroll finds nothing
      // to offer and cancels.
      if (!offer) continue;
      if (!offer->data->IsShare()) offer->player = player;
      offers.push_back(*offer);
    }
  }

  // From here on the open choice is saved, and not the scroll.
  void OpenScroll() {
    item.DontSaveSelf = true;
    OnStatisticsNotice(CountNotice(RecordItem::PlayerPickScroll));
    if (themes.empty()) return ShowOffers();
    WaitFor(PickState::RealPickStep2, &ItemPick::ShowOffers);
    PanelPickPowerUp& panel = PowerUpPanel();
    const auto onTheme = [item = Ref(&item)](EffectTheme chosen) {
      if (!item || !item->IsPicking()) return;
      // Drawn before the pick continues, because ShowOffers, the awaited step, passes `offers` to
      // the panel.
      item->currentPickProcess->DrawOffers(chosen);
      item->ContinuePick(PickState::RealPickStep2);
    };
    panel.Init(themes, onTheme, {});
    panel.PushAndPause();
  }

  // The pick succeeds as soon as the offers are shown, and the item is destroyed with it. That is
  // why onOffer captures nothing and reports through a static method.
  void ShowOffers() {
    PanelPickPowerUp& panel = PowerUpPanel();
    // The panel reports the choice, among the offers as they stand after any refresh.
    const auto onOffer = [](WeightPowerUp chosen, bool /*watchAd*/) {
      chosen.source = PowerUpSource::Scroll;
      ItemEntity::OnConfirmPickPowerUp(chosen);
    };
    panel.Init(offers, onOffer, {.forTheme = theme, .canRefresh = std::ssize(offers) < poolCount});
    // After a theme choice the panel is already open and is just filled anew.
    if (themes.empty()) panel.PushAndPause();
    Succeed();
  }

  // Scrolls that hold one power-up

  PowerUpSource Source() const {
    if (shop) return PowerUpSource::Shop;
    return item.ParentEntity.As<SelectFromTwoEntity>() ? PowerUpSource::SelectFromThree
                                                       : PowerUpSource::Unknown;
  }

  // value1 names the power-up and value2 a hero by index. With two heroes, 1 means the second,
  // while -1 or 2 falls back to the picker.
  void CheckPowerUp() {
    showPick = false;
    const PowerUpData* powerUp = DataManager::Instance().GetPowerUp(data.value1);
    if (player->Status() == RoleState::Skill || powerUp == nullptr) return item.CancelPick();
    const auto& heroes = LocalHeroes();
    // A heart is made out to the player, not to one hero of the pair: it serves the hero who takes it.
    const bool namesHero =
        data.type != ItemType::ScrollHp && data.value2 >= 0 && data.value2 < std::ssize(heroes);
    WeightPowerUp& offer = offers.emplace_back(powerUp, 0, namesHero ? heroes[data.value2] : player);
    if (DataManager::CheckAddPowerUp(*powerUp, offer.player, data.level, offer.fromLevel, offer.level,
                                     offer.replace) != AddPowerUpResult::OK) {
      return item.CancelPick();
    }
    // Uses the levels that CheckAddPowerUp worked on: from 1 to 3 gives 2.
    offer.levelAdd = offer.level - offer.fromLevel;
    offer.source = Source();
    // Cleared after the check, which is given the hero. TakeHeart treats a null player as the
    // picker.
    if (powerUp->IsShare()) offer.player = nullptr;
    data.type == ItemType::ScrollHp ? RealPick(&ItemPick::TakeHeart) : ConfirmPowerUp();
  }

  void TakeHeart() {
    const WeightPowerUp& heart = offers.front();
    PlayerEntity* hero = heart.player ? heart.player.Get() : player.Get();
    // Read before the power-up is added, since the message reports the difference: 100, then 120,
    // announces 20.
    const int before = hero->HpMax();
    RunControl::Current()->OnAddPowerUp(heart);
    SayHealthRose(*hero, hero->HpMax() - before);
    ObjectsManager::Instance()->CreateObject(ResType::PrefabSkillEffect, "SkillBuffFlash",
                                             player->Position());
    OnStatisticsNotice(CountNotice(RecordItem::PlayerPickScrollHp));
    Succeed();
  }

  void ConfirmPowerUp() {
    dontAskAgain = true;
    WaitFor(PickState::Confirm, &ItemPick::PayForPowerUp);
    const ItemEntity::Answer answer = AnswerFor(PickState::Confirm);
    // The way of paying is stored before the answer, because answer(true) runs on into
    // PayForPowerUp and the till within the same call.
    const auto onOffer = [onSale = Ref(shop), answer](const WeightPowerUp&, bool watchAd) {
      if (onSale) onSale->wantPayByAd = watchAd;
      answer(true);
    };
    PanelPickPowerUp& panel = PowerUpPanel();
    panel.Init(offers, onOffer,
               {.source = Source(),
                .cancellable = true,
                .onCancel = std::bind_front(answer, false),
                .priceInfo = priceInfo,
                .canWatchAd = canWatchAd});
    panel.PushAndPause();
  }

  void PayForPowerUp() { RealPick(&ItemPick::TakePowerUp); }

  void TakePowerUp() {
    ItemEntity::OnConfirmPickPowerUp(offers.front());
    Succeed();
  }

  // The rest

  void TakeRune() {
    const std::shared_ptr<RuneData> rune = MakeRuneOf(data);
    UserDataManager::UserData().AddRune(rune);
    UserDataManager::SaveUserData();
    GameSession::Instance().gainedRunes.push_back(rune);
    OnStatisticsNotice(CountNotice(RecordItem::RuneGainCount));
    OnStatisticsNotice(UnlockRuneNotice{*rune, CurrencyType::None, 0, CurrencyChangeSource::GameDrop});
    Succeed();
  }

  void PutInBackpack() {
    // If the backpack refuses, the item stays and nothing is counted. For gold and diamonds value1
    // is the amount, so a pile of 25 counts as 25.
    if (!player->backpack->AddItem(item.data)) return item.CancelPick();
    if (data.usage == Usage::Gold)
      OnStatisticsNotice(CountNotice(RecordItem::PlayerGainGold, {}, {}, data.value1));
    if (data.usage == Usage::Diamond)
      OnStatisticsNotice(CountNotice(RecordItem::PlayerGainDiamond, {}, {}, data.value1));
    Succeed();
  }

  // The item's position, data and sound are used before it is destroyed. CancelPick makes the item
  // let go of this object, which lives on until the step returns through the copy held in
  // ContinuePick.
  void Succeed() {
    item.SetEnable(false);
    if (data.usage == Usage::Gold) Deref(LocalHero()).AfterPickGold(data.value1);
    if (showPick) OnHudNotice(PickItemNotice{Vec2(item.Position()), data});
    item.PlayPickAudio();
    item.DestroyThis();
    item.CancelPick();
  }

  ItemEntity& item;
  // Refers into item.data, so the item must keep the same data object until the pick ends.
  const ItemData& data;
  ShopItemEntity* shop;  // the item, when it is on sale
  // These three are the item's, where the item keeps what its pick has come to.
  Ref<PlayerEntity>& player;
  bool showPick;  // its icon flies to the HUD
  PickState& waitingPickState;
  Step next = &ItemPick::Begin;
  bool& dontAskAgain;
  bool dontChangeAd = false;  // the player has said how to pay
  bool canWatchAd = false;
  std::optional<PriceInfo> priceInfo;

  int slot = 0;
  std::vector<WeightTheme> themes;
  EffectTheme theme = EffectTheme::None;
  std::vector<WeightPowerUp> offers;
  int poolCount = 0;
};

void ItemEntity::Pick(PlayerEntity* player, bool showPick) {
  if (IsPicking()) return LogError("Cant invoke Pick() while another pick processing");
  if (IsTrash()) return;
  pickingPlayer = player;
  // ItemPick shares this field by reference. A state left by an earlier pick would make the call
  // below a mismatch, and Begin would not run.
  waitingPickState = PickState::Interact;
  currentPickProcess = PickEnumerator(player, showPick);
  pickingDontAskAgain = false;
  ContinuePick(PickState::Interact);
}

void ItemEntity::ContinuePick(PickState state) {
  const std::shared_ptr<ItemPick> pick = currentPickProcess;  // The step may end it.
  if (pick == nullptr) return LogError("Cant invoke ContinuePick while no pick process");
  // A stray answer, such as Confirm while the pick waits for RealPick, is logged and leaves the
  // pick waiting.
  if (state != pick->Waiting()) {
    return LogError("ItemTrigger pick state mismatch (waiting: {} != now: {})", pick->Waiting(), state);
  }
  // A failed step drops the pick; otherwise IsPicking would stay true and Pick would keep refusing
  // this item.
  if (!Guarded("Picking an item", [&] { pick->Continue(); })) CancelPick();
}

// The picker is `pickingPlayer` by now, where the steps find it.
std::shared_ptr<ItemPick> ItemEntity::PickEnumerator(PlayerEntity* /*player*/, bool showPick) {
  return std::make_shared<ItemPick>(*this, showPick);
}

void ItemEntity::CancelPick() { currentPickProcess = nullptr; }

void ItemEntity::CancelPickAndSell() {
  // The pick ends before the sale, which goes to the local hero, whoever was picking. What cannot
  // be sold now just stays.
  CancelPick();
  if (Sellable()) Sell(Deref(LocalHero()));
}

// An item without a stand says yes at once, so the next step runs inside RealPick. If the stand
// still has to ask, its dialog calls OnPickChildItem after a yes; otherwise that happens here.
void ItemEntity::OnRealPick(PlayerEntity& player, Answer onNext, bool dontAsk) {
  auto* stand = ParentEntity.As<SelectFromTwoEntity>();
  if (stand && !dontAsk) return stand->AskConfirmSelect(player, *this, std::move(onNext));
  if (stand) stand->OnPickChildItem(*this);
  onNext(true);
}

void ItemEntity::OnConfirmPickPowerUp(const WeightPowerUp& powerUp) {
  RunControl::Current()->OnAddPowerUp(powerUp);
}

// Has to come before the pick reaches BuildOffer, which reads these fields. A level-up scroll
// ignores them.
void ItemEntity::SetAsRecoverPowerUpBook(std::vector<EffectTheme> themes,
                                         std::vector<WeightPowerUpSerialized> powerUps, bool canRefresh) {
  loadingThemes = std::move(themes);
  loadingPowerUps = std::move(powerUps);
  loadingCanRefresh = canRefresh;
}

}  // namespace game
