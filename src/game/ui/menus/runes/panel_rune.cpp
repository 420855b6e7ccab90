/*
 * Runs two rune panels: one where the account's runes are worn, fused, favoured and sold, and one
 * where a seller's runes are bought. In the first, Rebuild sorts the runes and binds a slot to
 * each, while Refresh only redraws: it fills the sockets, marks the slots stale and draws those in
 * view, leaving the rest to OnFrame. IsCrucible decides what a press on a rune does. Changes go
 * into the shared save data first, and the display is then redrawn from it.
 */
#include "game/ui/menus/runes/panel_rune.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/text/unicode.h"
#include "engine/ui/controls/scroll_view.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/objects/interactables/npc_entity.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menus/guidance/ui_guidance_controller.h"
#include "game/ui/menus/menu_parts.h"
#include "game/ui/panels/tab_and_page.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using namespace menus;

constexpr int kSocketCount = 3;  // a hero has one for each shape
constexpr size_t kFewestToFuse = 2;

SaveData& Account() { return UserDataManager::UserData(); }

// Shapes count from 1 and sockets from 0, so type 3 goes to socket 2. The clamp turns a type of 0,
// which gives -1, into socket 0.
int SocketOf(const RuneData& rune) { return Clamp(static_cast<int>(rune.type) - 1, 0, kSocketCount - 1); }

bool IsWorn(const RuneData& rune) {
  return std::ranges::any_of(Account().equippedRuneIds,
                             [&](const auto& worn) { return std::ranges::count(worn.second, rune.id) > 0; });
}

// Names compare by the rules of the current language; the other orders compare tuples, highest
// first. For Rare the first entry stays 0, so rarity decides: rarity 3 at level 1 comes before
// rarity 2 at level 9.
bool ComesBefore(RuneSort sort, const RuneData& a, const RuneData& b) {
  if (sort == RuneSort::Name)
    return CollateTexts(a.GetName(), b.GetName(), MultiLanguage::Instance()->Culture()) < 0;
  const auto rank = [sort](const RuneData& rune) {
    // Negated because the higher rank comes first: type 1 gives -1 and beats type 2 with -2.
    const int first = sort == RuneSort::Favourite  ? rune.Favourite
                      : sort == RuneSort::Type     ? -static_cast<int>(rune.type)
                      : sort == RuneSort::Acquired ? rune.id
                      : sort == RuneSort::Equipped ? IsWorn(rune)
                                                   : 0;
    return std::tuple(first, rune.rare, rune.Level, rune.id);
  };
  return rank(a) > rank(b);
}

std::string DetailsOf(const RuneData& rune) {
  return RichTextConverter::Convert(rune.GetDetailDescription("FFE596"));
}

}  // namespace

ENGINE_DESCRIBE(RuneSlot) {
  type.Base<Component>();
  ENGINE_FIELDS(stone, sign, levelText, mark, badge, favourite);
}

// Sets each part again, so a pooled slot keeps nothing of the rune it showed before. A hidden rune
// keeps its background but shows another sign and no level.
void RuneSlot::Set(const RuneData* rune, Marks marks) {
  const auto icon = [](const std::string& name) { return ResourceManager::GetSprite(ResType::Icon, name); };
  const std::string socket = marks.emptyShape == RuneType::None
                                 ? std::string()
                                 : GameFunctions::GetRuneSocketSpriteName(marks.emptyShape);
  SetPicture(*stone, rune ? icon(rune->GetIconBgSpriteName()) : socket.empty() ? nullptr : icon(socket));
  SetPicture(*sign, rune
                        ? icon(marks.isHidden ? rune->GetHideIconUpSpriteName() : rune->GetIconUpSpriteName())
                        : nullptr);
  levelText->SetText(rune && !marks.isHidden ? std::to_string(rune->Level) : "");
  Show(mark, marks.isTicked);
  Show(badge, marks.isNew);
  Show(favourite, rune && rune->Favourite);
}

ENGINE_DESCRIBE(PanelRune) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(tabs, runeSlot, socketSlot, socketsText, descText, sortText, emptyText);
}

// Tab i belongs to the hero characterIds[i], and the crucible's tab comes last, at the index that
// IsCrucible tests. Disabled heroes get neither tab nor id, which keeps the two in step.
void PanelRune::OnInit() {
  slots.emplace(runeSlot->Object());
  sockets.emplace(socketSlot->Object());
  sockets->SetAmount(kSocketCount);
  for (const CharacterData* character : DataManager::Instance().characterDataList) {
    if (character->disable != DisableType::None) continue;
    characterIds.push_back(character->id);
    tabs->CreateTab()->Init(character->NameMLKey());
  }
  tabs->CreateTab()->Init(MLKey::ui_rune_crucible);
  for (int i = 0; i < tabs->Count; ++i) tabs->GetTab(i)->Clicked = [this, i](MenuTab*) { SelectTab(i); };

  UINavigationLayer& layer = CreateBaseLayer("runes");
  layer.ManualShowHint = true;
  for (const auto& [cmd, step] : {std::pair(InputCmd::Last, -1), std::pair(InputCmd::Next, 1)}) {
    // Adding the count keeps the index from going negative: from tab 0 of 5, a step of -1 gives (0
    // - 1 + 5) % 5 = 4.
    layer.BindCmd(cmd, UIAction([this, step] {
                         SelectTab((tabIndex + step + tabs->Count) % tabs->Count);
                       }).Sound(AudioUseType::UISelect));
  }
  const auto sortAnew = [this] {
    sort =
        sort == RuneSort::Equipped ? RuneSort::Favourite : static_cast<RuneSort>(static_cast<int>(sort) + 1);
    Rebuild();
  };
  layer.BindCmd(InputCmd::SecondNext, sortAnew, MLKey::ui_common_sort);
  layer.BindCmd(InputCmd::Action2, [this] { AskToSell(); }, MLKey::ui_rune_sell);
  layer.BindExitLayerCmd(InputCmd::Cancel);
  layer.onEntered = [this] {
    SelectTab(tabIndex);
    Rebuild();
    if (!shown.empty()) UIGuidanceController::StartOnce(UIGuidanceKey::RunePanel);
  };
}

// Closing the panel counts as having seen the new runes. The save here also keeps changes of
// favourites, which are not saved when they are made.
void PanelRune::OnClose() {
  RuneData::selectingCharacterId = 0;
  Account().newRuneIds.clear();
  UserDataManager::SaveUserData();
  UIPanel::OnClose();
}

// Drops the runes gathered for fusing, which keeps toFuse empty on a hero's tab, as Socketed
// needs. The crucible has no entry in characterIds, so tabIndex must be set, and IsCrucible asked,
// before the index is used.
void PanelRune::SelectTab(int index) {
  tabIndex = index;
  tabs->SetTabOn(index);
  toFuse.clear();
  RuneData::selectingCharacterId = IsCrucible() ? 0 : characterIds[index];
  SetMLText(socketsText, IsCrucible() ? MLKey::ui_rune_crucibleHelp : MLKey::ui_rune_socketsHelp);
  const auto toggleFavourite = [this] {
    if (selected) selected->Favourite = !selected->Favourite;
    Refresh();
  };
  BaseLayer().RebindCmd(InputCmd::Action1, IsCrucible()
                                               ? UIAction([this] { Fuse(); }).Desc(MLKey::ui_rune_fuse)
                                               : UIAction(toggleFavourite).Desc(MLKey::ui_rune_favourite));
  Refresh();
}

void PanelRune::Rebuild() {
  shown = Account().runes;
  std::ranges::stable_sort(shown, [this](const auto& a, const auto& b) { return ComesBefore(sort, *a, *b); });
  SetMLText(sortText, MLKeyExtension::GetMLKey_ui_rune_sort_mode(sort));
  Show(emptyText, shown.empty());

  UINavigationLayer& layer = BaseLayer();
  // Emptied so that a rune that has left the account does not stay selected; one still in shown
  // becomes the layer's default selection again.
  const auto kept = std::exchange(selected, nullptr);
  layer.ClearElements();
  slots->SetAmount(static_cast<int>(shown.size()));
  for (int i = 0; i < slots->UsedCount(); ++i) {
    const auto rune = shown[i];
    auto& element = BindCard(
        layer, slots->Get(i), [this, rune] { ShowDetails(rune); },
        UIAction([this, rune] { Toggle(rune); }).Desc(MLKey::ui_rune_place));
    if (rune == kept) layer.SetDefaultSelection(&element);
  }
  Refresh();
  layer.SelectElement(layer.DefaultSelection(), /*isUserSelect=*/false);
}

// Gives exactly kSocketCount entries, null for an empty socket, so callers can index it freely. In
// the crucible the loop is skipped and resize pads: one rune to fuse gives {rune, null, null}.
RuneList PanelRune::Socketed() const {
  RuneList runes = toFuse;
  for (int i = 0; i < kSocketCount && !IsCrucible(); ++i)
    runes.push_back(Account().GetEquippedRune(characterIds[tabIndex], i));
  runes.resize(kSocketCount);
  return runes;
}

void PanelRune::Refresh() {
  const RuneList socketed = Socketed();
  // A hero's sockets take one shape each, in the order of the shapes; the crucible's take any rune.
  for (int i = 0; i < kSocketCount; ++i) {
    sockets->Get<RuneSlot>(i)->Set(
        socketed[i].get(), {.emptyShape = IsCrucible() ? RuneType::None : static_cast<RuneType>(i + 1)});
  }
  // A kit holds a few hundred runes: only the slots in view are drawn now, the others as they scroll in.
  staleSlots.assign(slots->UsedCount(), true);
  SetVisibleSlots();
  ShowDetails(selected);
}

// Once no slot is stale, a frame costs no layout pass.
void PanelRune::OnFrame() {
  if (std::ranges::find(staleSlots, true) != staleSlots.end()) SetVisibleSlots();
}

std::pair<int, int> PanelRune::VisibleSlots() {
  const int count = std::min(slots->UsedCount(), static_cast<int>(shown.size()));
  auto* list = runeSlot->GetComponentInParent<ScrollView>(/*includeInactive=*/true);
  // Without a scroll view each slot counts as in view; without slots the pair is {0, -1}, an empty
  // range.
  if (count == 0 || !list) return {0, count - 1};
  // The search below reads the slots' bounds, which must match the amount and order just set.
  UIRect::Of(*list).RebuildLayout();
  UIRect& viewport = list->Viewport();
  const auto rectOf = [this](int i) -> UIRect& { return UIRect::Of(slots->Get(i)); };
  // Which way the list runs down, so that a slot out of view is known to lie before or after the view.
  const float down = rectOf(count - 1).WorldBounds().center.y - rectOf(0).WorldBounds().center.y;
  const float middle = viewport.WorldBounds().center.y;
  // Multiplying by down makes the sign independent of the list's direction. With slots from y 0 to
  // -900 and the middle at -400, a slot at -100 gives 300 * -900, so it lies before the view; one
  // at -800 gives -400 * -900, so it lies after. In a single row down is 0 and no slot counts as
  // outside.
  const auto outOfView = [&](int i) {
    UIRect& slot = rectOf(i);
    if (CommonFunctions::IsElementOverlapRect(viewport, slot, 0, SnapAxis::X)) return 0.f;
    return (slot.WorldBounds().center.y - middle) * down;  // below 0 before the view, above 0 after it
  };
  // The slots run down the list in their order, so both ends of the view are found by halving.
  const int lastBefore = CommonFunctions::BinarySearchLastMatch(
      0, count - 1, [&](int i, int) { return outOfView(i) < 0 ? 0 : 1; });
  // With slots 0 to 9 before the view, first becomes 10. The sign is tested again because slot 0
  // may be in view already, and then nothing is skipped.
  const int first = outOfView(lastBefore) < 0 ? lastBefore + 1 : lastBefore;
  const int last = CommonFunctions::BinarySearchLastMatch(
      0, count - 1, [&](int i, int) { return outOfView(i) > 0 ? 1 : 0; });
  if (first > last || outOfView(last) > 0) return {0, -1};
  return {first, last};
}

// Clears the flag of each slot it draws, so a slot is drawn at most once after each Refresh.
void PanelRune::SetVisibleSlots() {
  const RuneList socketed = Socketed();
  const auto [first, last] = VisibleSlots();
  for (int i = std::max(first, 0); i <= last && i < static_cast<int>(staleSlots.size()); ++i) {
    if (!staleSlots[i]) continue;
    staleSlots[i] = false;
    slots->Get<RuneSlot>(i)->Set(shown[i].get(), {.isTicked = std::ranges::count(socketed, shown[i]) > 0,
                                                  .isNew = Account().newRuneIds.contains(shown[i]->id)});
  }
}

// Taken by value because Refresh passes selected itself, which must not be moved into itself.
void PanelRune::ShowDetails(std::shared_ptr<RuneData> rune) {
  selected = std::move(rune);
  descText->SetText(selected ? DetailsOf(*selected) : "");
}

void PanelRune::Toggle(const std::shared_ptr<RuneData>& rune) {
  // A rune put in or taken out has been looked at: it is new no more.
  Account().newRuneIds.erase(rune->id);
  if (!IsCrucible()) {
    ToggleWorn(*rune);
  } else if (std::erase(toFuse, rune) == 0) {
    if (rune->Favourite) return Refuse(MLKey::ui_rune_isFavourite);
    if (std::ssize(toFuse) == kSocketCount) return Refuse(MLKey::ui_rune_crucibleFull);
    toFuse.push_back(rune);
  }
  Refresh();
}

// A rune that this hero already wears is replaced by id 0, so a second press takes it out.
void PanelRune::ToggleWorn(const RuneData& rune) {
  const int hero = characterIds[tabIndex];
  Account().EquipRune(hero, SocketOf(rune), Account().IsRuneEquippedBy(hero, rune.id) ? 0 : rune.id);
  UserDataManager::SaveUserData();
}

void PanelRune::Fuse() {
  if (toFuse.size() < kFewestToFuse) return Refuse(MLKey::ui_rune_tooFewToFuse);
  UIController::Instance()->ShowConfirmDialog(Words(MLKey::ui_rune_fuseAsk, toFuse.size()), [this] {
    // Selected before Rebuild, which then keeps the new rune as the default. A null result ends
    // here with toFuse unchanged.
    selected = DataManager::Instance().FusionRunes(toFuse);
    if (!selected) return Refuse(MLKey::ui_rune_cannotFuse);
    UserDataManager::SaveUserData();
    toFuse.clear();
    Rebuild();
    UIController::Instance()->ShowMessageDialog(Words(MLKey::ui_rune_fused, DetailsOf(*selected)));
  });
}

void PanelRune::AskToSell() {
  if (!selected) return;
  if (selected->Favourite) return Refuse(MLKey::ui_rune_isFavourite);
  // Holds its own pointer, since selected may change while the dialog is open; it also keeps the
  // rune alive for GetSellPrice after the account has dropped it.
  const auto sell = [this, rune = selected] {
    Account().RemoveRune(rune->id);
    Account().AddDiamond(rune->GetSellPrice(), CurrencyChangeSource::SellRune);
    UserDataManager::SaveUserData();
    std::erase(toFuse, rune);
    Rebuild();
  };
  UIController::Instance()->ShowConfirmDialog(
      Words(MLKey::ui_rune_sellAsk, selected->GetName(), selected->GetSellPrice()), sell);
}

ENGINE_DESCRIBE(PanelRuneNPC) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(goodCard, descText);
}

void PanelRuneNPC::OnInit() {
  cards.emplace(*goodCard);
  UINavigationLayer& layer = CreateBaseLayer("rune shop");
  layer.ManualShowHint = true;
  layer.BindCmd(InputCmd::Confirm, [this] { Buy(); }, MLKey::ui_rune_buy);
  layer.BindExitLayerCmd(InputCmd::Cancel);
}

// Needs the pool and layer made by OnInit. A card's index is also the index of its good, so the
// seller's goods must keep their number and order until the next Init.
void PanelRuneNPC::Init(NPCEntity* seller) {
  npc = seller;
  selectedIndex = 0;
  UINavigationLayer& layer = BaseLayer();
  layer.ClearElements();
  cards->SetAmount(static_cast<int>(npc->RuneShop_GetRuneGoods().size()));
  for (int i = 0; i < cards->UsedCount(); ++i) {
    layer.AddElement(cards->Get<Button>(i))->onSelectedAction = [this, i] {
      selectedIndex = i;
      Refresh();
    };
  }
  Refresh();
}

void PanelRuneNPC::Refresh() {
  const std::vector<RuneGoodInfo>& goods = npc->RuneShop_GetRuneGoods();
  descText->SetText("");
  for (int i = 0; i < cards->UsedCount(); ++i) {
    const RuneGoodInfo& good = goods[i];
    // An unknown good stays hidden until it is bought; the purchase reveals it.
    const bool isHidden = good.unknown && !good.purchased;
    cards->Get<RuneSlot>(i)->Set(good.runeData.get(), {.isTicked = good.purchased, .isHidden = isHidden});
    SetPartText(cards->Get(i), "Price",
                good.purchased ? Words(MLKey::ui_rune_sold) : fmt::format("<prop:Diamond> {}", good.price));
    if (i == selectedIndex)
      descText->SetText(isHidden ? Words(MLKey::ui_rune_unknown) : DetailsOf(*good.runeData));
  }
}

// Makes its checks before the first change, so a refusal leaves runes, diamonds and goods alone.
// Without goods the index test, 0 >= 0, returns.
void PanelRuneNPC::Buy() {
  if (selectedIndex >= cards->UsedCount()) return;
  const RuneGoodInfo good = npc->RuneShop_GetRuneGoods()[selectedIndex];
  if (good.purchased) return Refuse(MLKey::ui_rune_sold);
  if (std::ssize(Account().runes) >= DataManager::Instance().RunesLimit())
    return Refuse(MLKey::ui_rune_collectionFull);
  if (!Account().CanPayDiamond(good.price)) return Refuse(MLKey::ui_rune_notEnough);
  // Paying saves, so the rune comes first and both reach the disk together.
  Account().AddRune(good.runeData);
  // Bought in a run, it is among the runes that the run's end lists.
  if (GameSession::Shared()) Game::Session().gainedRunes.push_back(good.runeData);
  Account().PayDiamond(good.price, CurrencyChangeSource::BuyRune);
  UserDataManager::SaveUserData();
  npc->RuneShop_SetRunePurchased(good.runeData.get());
  AudioManager::Play2dSfx(AudioUseType::DungeonPurchase);
  Refresh();
}

}  // namespace game
