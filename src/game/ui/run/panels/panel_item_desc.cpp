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

// How far past the mark of its clearance the hero goes before a panel already shown moves to the other side.
constexpr float kSettle = 0.15f;
// The hero's height from the feet, in world units.
constexpr float kHeroHeight = 1.2f;
// Goods: above the top of the stand and below the price under it; a hero whose feet are lower than 0.6
// under the stand's middle stands clear of a panel above it, one higher of a panel below it.
constexpr PanelItemDesc::Clearance kOnStand{.above = 0.75f, .below = 1.0f, .heroFeet = -0.6f};
// An item on the floor: over the head of a hero who stands level with it, even once the hero has come the
// settling distance higher, and under the item's own picture.
constexpr float kAboveFloor = 1.4f;
constexpr PanelItemDesc::Clearance kOnFloor{
    .above = kAboveFloor, .below = 0.6f, .heroFeet = kAboveFloor - kHeroHeight - kSettle};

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
  PlaceOverOrUnder(player, itemPosition, kOnFloor);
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
  if (!clearance) return;
  // Centred on the item, and reaching up from its bottom edge, or down from its top edge under the item.
  UIRect& rect = UIRect::Of(*this);
  if (const Vec2 pivot(0.5f, under ? 1 : 0); rect.Pivot() != pivot) rect.SetPivot(pivot);
  PlaceOverWorldPoint(GetTransform(), anchor + Vec3(0, under ? -clearance->below : clearance->above, 0));
}

void PanelItemDesc::OnLateFrame() {
  // The item stays in reach while the hero walks round it: once the hero is well past the mark, the panel
  // goes over or under the item, so that it never comes to cover the hero. Only well past, so that it does
  // not flicker to and fro.
  if (const PlayerEntity* hero = watched.Get(); hero && clearance) {
    const float feet = hero->Position().y - anchor.y;
    if (under && feet < clearance->heroFeet - kSettle) under = false;
    if (!under && feet > clearance->heroFeet + kSettle) under = true;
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
