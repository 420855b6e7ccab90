#include "game/ui/run/panels/panel_item_desc.h"

#include <limits>

#include "engine/reflect/type.h"
#include "engine/ui/ui_rect.h"
#include "game/data/records/item_data.h"
#include "game/player/player_entity.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_navigation_layer.h"
#include "game/ui/run/hud/status_bar.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// A full description stands beside the item and a little above it, in world units: over or under it, so tall
// a panel would leave the screen or cover the skill bar.
constexpr Vec3 kBeside{1.6f, 0.9f, 0};
// How far past the mark the hero goes before a panel already shown moves to the other side.
constexpr float kSettle = 0.15f;
// The hero's height from the feet, and the room left between her head and a panel over her, in world units.
constexpr float kHeroHeight = 1.2f;
constexpr float kOverHead = 0.2f;
// Goods: above the top of the stand and below the price under it; a hero whose feet are lower than 0.6
// under the stand's middle stands clear of a panel above it, one higher of a panel below it.
constexpr PanelItemDesc::Clearance kOnStand{.above = 0.75f, .below = 1.0f, .heroFeet = -0.6f};
// The name of an item on the floor and the key that takes it: always over it, clear of the head of a hero
// level with it. A panel under it would hang over the skill bar at the foot of the screen.
constexpr PanelItemDesc::Clearance kOnFloor{
    .above = kHeroHeight + kOverHead, .below = 0, .heroFeet = std::numeric_limits<float>::infinity()};

// What taking the item costs, or none.
std::string PriceText(int purchasePrice, bool canGetByAd, bool isAdInvalid) {
  if (canGetByAd && !isAdInvalid) return MLString(MLKey::ui_advertisement_title).Value();
  return purchasePrice >= 0 ? CardContents::GoldPrice(purchasePrice) : std::string();
}

MLString TakeText(PanelItemDesc::InteractType interactType, int purchasePrice) {
  if (interactType == PanelItemDesc::InteractType::Purchase) {
    return MLString(
        FormatText(MLString(MLKey::ui_itemDesc_buy).Value(), CardContents::GoldPrice(purchasePrice)));
  }
  return MLKey::ui_itemDesc_take;
}

// Beside the item, selling is the held form of the key that takes it, so the words say to hold it.
MLString SellText(int sellPrice, bool held) {
  const std::string format = MLString(held ? MLKey::ui_itemDesc_holdToSell : MLKey::ui_itemDesc_sell).Value();
  return MLString(FormatText(format, CardContents::GoldPrice(sellPrice)));
}

}  // namespace

ENGINE_DESCRIBE(PanelItemDesc) {
  type.Base<Component>();
  ENGINE_FIELDS(card, takeButton, sellButton);
}

ENGINE_DESCRIBE(PanelItemDescPassing) { type.Base<PanelItemDesc>(); }

ENGINE_DESCRIBE(PanelItemDescShort) { type.Base<PanelItemDesc>(); }

ENGINE_DESCRIBE(PanelPickItem) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(card);
}

void PanelItemDesc::Init(std::shared_ptr<ItemData> item, std::shared_ptr<ItemData> compareItem,
                         PlayerEntity* player, InteractType interactType, int sellPrice, int purchasePrice,
                         bool canGetByAd, bool isAdInvalid) {
  if (!item) return;
  CardContent content;
  if (IsBrief()) {
    content.icon = item->GetUISprite();
    content.title = item->GetName();
  } else {
    content = CardContents::OfItem(*item, compareItem.get(), player);
  }
  content.footer = PriceText(purchasePrice, canGetByAd, isAdInvalid);
  if (card) card->Show(content);

  // Goods that an ad pays for are paid by ad at a press of the key; those that gold may pay for instead are
  // bought with gold by holding it.
  const bool byAd = interactType == InteractType::Purchase && canGetByAd;
  const bool holdForGold = byAd && purchasePrice > 0;
  const std::string forGold =
      FormatText(MLString(MLKey::ui_itemDesc_holdToBuy).Value(), CardContents::GoldPrice(purchasePrice));
  if (takeButton) {
    const bool canTake = interactType != InteractType::None;
    game::Show(takeButton.Get(), canTake);
    if (canTake && byAd) {
      // A card with one key says both.
      std::string words = MLString(MLKey::ui_itemDesc_watchAd).Value();
      if (holdForGold && !sellButton) words += "    " + forGold;
      takeButton->SetCmd(InputCmd::Interact, /*hold=*/false, MLString(words));
    } else if (canTake) {
      takeButton->SetCmd(InputCmd::Interact, /*hold=*/false, TakeText(interactType, purchasePrice));
    }
  }
  if (sellButton) {
    const bool canSell = sellPrice >= 0;
    game::Show(sellButton.Get(), canSell || holdForGold);
    if (holdForGold) {
      sellButton->SetCmd(InputCmd::Interact, /*hold=*/true, MLString(forGold));
    } else if (canSell) {
      sellButton->SetCmd(InputCmd::Interact, /*hold=*/true, SellText(sellPrice, /*held=*/true));
    }
  }
}

void PanelItemDesc::Show() { Object().SetActive(true); }

void PanelItemDesc::Hide() {
  if (takeButton) takeButton->SetCmd(InputCmd::None, /*hold=*/false, {});
  if (sellButton) sellButton->SetCmd(InputCmd::None, /*hold=*/true, {});
  Object().SetActive(false);
}

void PanelItemDesc::SetPosAuto(PlayerEntity* player, Vec3 itemPosition) {
  if (IsBrief()) return PlaceOverOrUnder(player, itemPosition, kOnFloor);
  anchor = itemPosition;
  watched = player;
  clearance = nullptr;
  if (player) side = player->Position().x > itemPosition.x ? -1.0f : 1.0f;
  Place();
}

void PanelItemDesc::SetPosOverOrUnder(PlayerEntity* player, Vec3 itemPosition) {
  PlaceOverOrUnder(player, itemPosition, kOnStand);
}

void PanelItemDesc::PlaceOverOrUnder(PlayerEntity* player, Vec3 itemPosition, const Clearance& kept) {
  anchor = itemPosition;
  watched = player;
  clearance = &kept;
  under = player && player->Position().y > itemPosition.y + kept.heroFeet;
  Place();
}

void PanelItemDesc::Place() {
  UIRect& rect = UIRect::Of(*this);
  if (!besidePivot) besidePivot = rect.Pivot();
  if (!clearance) {
    // The panel reaches out from its pivot, so on the left of the item it hangs from its other edge: it stays
    // wholly to that side and covers neither the item nor the hero.
    Vec2 pivot = *besidePivot;
    if (side < 0) pivot.x = 1 - pivot.x;
    if (rect.Pivot() != pivot) rect.SetPivot(pivot);
    PlaceOverWorldPoint(GetTransform(), anchor + Vec3(kBeside.x * side, kBeside.y, 0));
    return;
  }
  // Centred on the item, and reaching up from its bottom edge, or down from its top edge under the item.
  if (const Vec2 pivot(0.5f, under ? 1 : 0); rect.Pivot() != pivot) rect.SetPivot(pivot);
  // Over the item, and over the head of a hero who stands higher than it.
  float above = clearance->above;
  if (const PlayerEntity* hero = watched.Get())
    above = std::max(above, hero->Position().y - anchor.y + kHeroHeight + kOverHead);
  PlaceOverWorldPoint(GetTransform(), anchor + Vec3(0, under ? -clearance->below : above, 0));
}

void PanelItemDesc::OnLateFrame() {
  // The item stays in reach while the hero walks round it: once the hero is well past the mark, the panel
  // goes to the other side, so that it never comes to cover the hero. Only well past, so that it does not
  // flicker to and fro.
  if (const PlayerEntity* hero = watched.Get(); hero && clearance) {
    const float feet = hero->Position().y - anchor.y;
    if (under && feet < clearance->heroFeet - kSettle) under = false;
    if (!under && feet > clearance->heroFeet + kSettle) under = true;
  } else if (hero) {
    const float at = hero->Position().x - anchor.x;
    if (side > 0 && at > kSettle) side = -1;
    if (side < 0 && at < -kSettle) side = 1;
  }
  Place();
}

void PanelPickItem::Init(std::shared_ptr<ItemData> item, std::shared_ptr<ItemData> compareItem,
                         PlayerEntity* player, PanelItemDesc::InteractType interactType, int sellPrice,
                         int purchasePrice, bool canGetByAd, bool isAdInvalid) {
  UIPanel::Init();
  if (!item) return;
  CardContent content = CardContents::OfItem(*item, compareItem.get(), player);
  content.footer = PriceText(purchasePrice, canGetByAd, isAdInvalid);
  Deref(card).Show(content);

  UINavigationLayer& layer = BaseLayer();
  layer.ClearCmds();
  if (interactType != PanelItemDesc::InteractType::None) {
    layer.BindCmd(InputCmd::Confirm, [this] { Close(onConfirm); }, TakeText(interactType, purchasePrice));
  }
  if (canGetByAd && !isAdInvalid) {
    layer.BindCmd(InputCmd::Action1, [this] { Close(onConfirmSecond); }, MLKey::ui_advertisement_title);
  }
  if (sellPrice >= 0)
    layer.BindCmd(InputCmd::Action2, [this] { Close(onSell); }, SellText(sellPrice, /*held=*/false));
  layer.BindCmd(InputCmd::Cancel, [this] { Close(onCancel); }, MLString::Cancel);
}

void PanelPickItem::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("pick item");
  layer.ManualShowHint = true;
}

void PanelPickItem::Close(std::function<void()> action) {
  Pop();
  if (action) action();
}

}  // namespace game
