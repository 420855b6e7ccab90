#include "game/ui/run/panels/panel_item_desc.h"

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

// Beside the item and a little above it, in world units.
constexpr Vec3 kOffset{1.6f, 0.9f, 0};
// From an item's middle to above the top of its stand, and to below the price under it, in world units.
constexpr float kAboveStand = 0.75f;
constexpr float kBelowStand = 1.0f;
// A hero whose feet are lower than this under a stand's middle stands clear of a card above it; one higher
// stands clear of a card below it.
constexpr float kHeroBelowStand = 0.6f;
// How far past those marks the hero goes before a panel already shown moves to the other side.
constexpr float kSettle = 0.15f;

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

  if (takeButton) {
    const bool canTake = interactType != InteractType::None;
    game::Show(takeButton.Get(), canTake);
    if (canTake)
      takeButton->SetCmd(InputCmd::Interact, /*hold=*/false, TakeText(interactType, purchasePrice));
  }
  if (sellButton) {
    const bool canSell = sellPrice >= 0;
    game::Show(sellButton.Get(), canSell);
    if (canSell) sellButton->SetCmd(InputCmd::Interact, /*hold=*/true, SellText(sellPrice, /*held=*/true));
  }
}

void PanelItemDesc::Show() { Object().SetActive(true); }

void PanelItemDesc::Hide() {
  if (takeButton) takeButton->SetCmd(InputCmd::None, /*hold=*/false, {});
  if (sellButton) sellButton->SetCmd(InputCmd::None, /*hold=*/true, {});
  Object().SetActive(false);
}

void PanelItemDesc::SetPosAuto(PlayerEntity* player, Vec3 itemPosition) {
  anchor = itemPosition;
  watched = player;
  if (player) side = player->Position().x > itemPosition.x ? -1.0f : 1.0f;
  above = false;
  under = false;
  Place();
}

void PanelItemDesc::SetPosOverOrUnder(PlayerEntity* player, Vec3 itemPosition) {
  anchor = itemPosition;
  watched = player;
  above = true;
  under = player && player->Position().y > itemPosition.y - kHeroBelowStand;
  Place();
}

void PanelItemDesc::Place() {
  UIRect& rect = UIRect::Of(*this);
  if (!besidePivot) besidePivot = rect.Pivot();
  // The panel reaches out from its pivot, so on the left of the item it hangs from its other edge, and under
  // it from its top: it stays wholly to that side and covers neither the item nor the hero.
  Vec2 pivot = *besidePivot;
  if (above) {
    pivot = Vec2(0.5f, under ? 1 : 0);
  } else if (side < 0) {
    pivot.x = 1 - pivot.x;
  }
  if (rect.Pivot() != pivot) rect.SetPivot(pivot);
  const Vec3 offset = under   ? Vec3(0, -kBelowStand, 0)
                      : above ? Vec3(0, kAboveStand, 0)
                              : Vec3(kOffset.x * side, kOffset.y, 0);
  PlaceOverWorldPoint(GetTransform(), anchor + offset);
}

void PanelItemDesc::OnLateFrame() {
  // The item stays in reach while the hero walks round it: once the hero is well past the item, the panel
  // goes to the other side, so that it never comes to cover the hero. Only well past, so that it does not
  // flicker to and fro.
  if (const PlayerEntity* hero = watched.Get()) {
    const Vec3 at = hero->Position() - anchor;
    if (above) {
      if (under && at.y < -kHeroBelowStand - kSettle) under = false;
      if (!under && at.y > -kHeroBelowStand + kSettle) under = true;
    } else {
      if (side > 0 && at.x > kSettle) side = -1;
      if (side < 0 && at.x < -kSettle) side = 1;
    }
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
