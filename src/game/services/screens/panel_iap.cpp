// The shop's tabs, its listing pages and their tiles. What a tile shows follows the wallet at the moment it
// is checked; buying is the bridge's purchase dispatcher's.
#include "game/services/screens/panel_iap.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/ui_rect.h"
#include "game/data/data_manager.h"
#include "game/data/records/game_property_item.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/services/ad_helper.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/platform_api.h"
#include "game/services/screens/panel_gacha_rate.h"
#include "game/services/screens/panel_iap_detail.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "game/ui/widgets/menu_tab.h"
#include "game/ui/widgets/scene_object_cache_pool.h"
#include "generated/ml_key.h"

namespace game {
namespace {

template <class Range, class T>
bool Has(const Range& range, const T& value) {
  return std::ranges::find(range, value) != std::ranges::end(range);
}

constexpr const char* kUnlimitedStock = "∞";
// Shown as the price of a row that yields no price entries.
constexpr const char* kNoPrice = "##";

// A hero the account owns is sold out to it too, though this device never bought the row: bought on
// another device, the service refuses it as a duplicate.
bool IsSoldOut(const IapData& row) {
  // A hero id of 0 counts as no hero, and such a row goes by its purchase count alone.
  const IapUserData& wallet = UserDataManager::IAP();
  int hero = 0;
  return wallet.CheckIsIapSoldOut(row.Id(), row.PurchasableCount()) ||
         (row.IsCharacter(hero) && hero != 0 && wallet.CheckIsCharUnlock(hero));
}

std::string Localised(MLKey key) { return MLString(key).Value(); }

// Null while the shop is not open: Refresh and RefreshItems then do nothing, and JumpToPage opens
// the shop instead.
PanelIAPNew* OpenShop() {
  UIController* ui = UIController::Instance();
  return ui ? ui->GetOpeningPanel<PanelIAPNew>(PanelType::IAP) : nullptr;
}

}  // namespace

// ---- A tile

ENGINE_DESCRIBE(IapItem) {
  type.Base<Component>();
  ENGINE_FIELDS(nameText, countText, descObj, descText, purchaseButton, wholeButton, imageBg, imagePiece,
                textPiece, imagePDiamond, textFullPrice, textPrice, textPriceComment, soldOutObjs,
                soldOutHideObjs, buttonStatuses);
}

void IapItem::OnCreate() {
  // The template's own background is kept so that a row without an image can get it back.
  if (imageBg) defaultSprite = imageBg->sprite;
  for (Button* button : {purchaseButton.Get(), wholeButton.Get()}) {
    if (button) button->onClick.Subscribe(this, [this] { OnClickPurchase(); });
  }
}

Selectable* IapItem::GetSelectable() { return wholeButton ? wholeButton.Get() : purchaseButton.Get(); }

// Gives the tile its row: picture, texts and the dot's target first, then the parts that follow
// the wallet through CheckStatus. A row whose named picture cannot be found leaves the background
// as it is.
void IapItem::Init(const IapData* row) {
  data = row;
  if (!data) return;
  // Found here, not at creation: the dot may be made after the tile's other parts.
  if (!noticeElement) noticeElement = Object().GetComponentInChildren<MenuNoticeElement>();
  if (imageBg) {
    if (data->image.empty()) {
      imageBg->sprite = defaultSprite;
    } else if (const Sprite* picture = ResourceManager::GetSprite(ResType::IapImage, data->image)) {
      imageBg->sprite = AssetRef<Sprite>(picture);
    }
  }
  if (nameText) nameText->SetText(data->GetLocalName());
  if (descText) {
    std::string desc;
    const bool hasDesc = data->TryGetLocalDesc(desc);
    Show(descObj, hasDesc);
    if (hasDesc) descText->SetText(desc);
  }
  if (noticeElement) {
    int characterId = 0;
    if (data->IsCharacter(characterId) && characterId != 0) {
      noticeElement->target = MenuTarget::ShopCharacter;
      noticeElement->id = characterId;
    } else if (data->ItemType() == IapItemType::Ads) {
      noticeElement->target = MenuTarget::ShopAd;
      noticeElement->id = 0;
    }
  }
  // Comes before CheckStatus, which asks the dot whether the button should be highlighted.
  RefreshNotice();
  CheckStatus();
}

void IapItem::RefreshNotice() {
  if (noticeElement) noticeElement->RefreshNotice();
}

// Works out stock and sold-out state, resets the optional price parts, then fills in either the
// sold-out text or the price. It can be run again at any time, and OnFrame, UpdateItems and
// OnPurchased do so to bring the tile up to date.
void IapItem::CheckStatus() {
  if (!data) return;
  bool soldOut = false;
  std::string stock;
  if (data->PriceType() == PayType::Ads) {
    const std::optional<AdHelper::AdCount> ads = AdHelper::GetAdCount(AdScene::IAPShop);
    // A row paid by watching ads goes by the ads left in the shop, not by its purchase count. No
    // answer about the ads counts as none left.
    soldOut = !ads || ads->remaining <= 0;
  } else if (data->PurchasableCount() <= 0) {
    stock = kUnlimitedStock;
  } else {
    soldOut = IsSoldOut(*data);
    const int bought = UserDataManager::IAP().purchasedCounts.GetOr(data->Id());
    // With a limit of 5 and 2 bought the text is "3/5"; bought beyond the limit shows 0 left. A
    // row that can be bought only once shows no count.
    if (data->PurchasableCount() != 1)
      stock = fmt::format("{}/{}", std::max(0, data->PurchasableCount() - bought), data->PurchasableCount());
  }
  if (countText) countText->SetText(stock);
  for (const Ref<SceneObject>& shown : soldOutObjs) Show(shown.Get(), soldOut);
  for (const Ref<SceneObject>& hidden : soldOutHideObjs) Show(hidden.Get(), !soldOut);
  if (buttonStatuses) {
    const bool noticed = noticeElement && noticeElement->NeedShowNotice();
    buttonStatuses->SetStatus(soldOut   ? UIStatusType::Off
                              : noticed ? UIStatusType::Highlight
                                        : UIStatusType::On);
  }
  // Each check starts from this plain state, and ShowPrice switches on only what the row's prices
  // need. Without it the icons and the struck-out price of an earlier check would stay.
  Show(imagePiece, false);
  Show(textPiece, false);
  Show(imagePDiamond, false);
  Show(textFullPrice, false);
  Show(textPriceComment, true);
  interactable = !soldOut;
  if (soldOut) {
    int characterId = 0;
    if (textPrice)
      textPrice->SetText(
          Localised(data->IsCharacter(characterId) ? MLKey::ui_iap_owned : MLKey::ui_iap_soldOut));
  } else {
    ShowPrice();
  }
  // A purchase whose answer was lost stays owed until the service confirms it; Buy sends that same purchase
  // again, so it stays pressable.
  const bool wasAwaiting = std::exchange(showsAwaiting, !soldOut && AwaitsConfirmation());
  // Our notice of a purchase under way goes once the purchase went through.
  if (wasAwaiting && !showsAwaiting && soldOut && textPriceComment) textPriceComment->SetText("");
  // Stands after ShowPrice on purpose: the waiting notice replaces the comment written there, and
  // shows the label again where ShowPrice hid it.
  if (showsAwaiting && textPriceComment) {
    textPriceComment->SetText(Localised(MLKey::ui_iap_awaitingConfirmation));
    Show(textPriceComment, true);
  }
  if (purchaseButton) purchaseButton->interactable = interactable;
  RefreshNotice();
}

bool IapItem::AwaitsConfirmation() const {
  const QVSDKPlatform* platform = Game::QVPlatform();
  return data && platform && platform->PurchaseAwaitsConfirmation(data->Id());
}

// The journal settles a purchase in the background: the card follows it.
void IapItem::OnFrame() {
  // The full check runs only when the answer differs from what the tile shows.
  if (data && AwaitsConfirmation() != showsAwaiting) CheckStatus();
}

// Joins the prices into one text with "+" between them. Two kinds are treated apart: hero shards
// go to their own icon and counter, and premium diamonds show a bare amount beside an icon.
void IapItem::ShowPrice() {
  const std::vector<GamePayableItem> prices = data->GetPriceInfos();
  if (prices.empty()) {
    LogError("购买配置有误，无法购买");
    if (textPrice) textPrice->SetText(kNoPrice);
    return;
  }
  std::string text;
  for (const GamePayableItem& price : prices) {
    if (price.IsCharacterShard()) {
      const CharacterData* character = DataManager::Instance().GetCharacterData(price.subId);
      if (imagePiece && character)
        imagePiece->sprite =
            AssetRef<Sprite>(ResourceManager::GetSprite(ResType::UI, "CharPiece/" + character->file));
      Show(imagePiece, true);
      Show(textPiece, true);
      if (textPiece) {
        // Shards held against the most the row can take: 30 held of 100 reads "30/100".
        textPiece->SetText(fmt::format("{}/{}", UserDataManager::IAP().GetCharacterShards(price.subId),
                                       data->GetPriceCharShardsCapacity()));
      }
      // Shards stay out of the price text, so a row that asks for nothing else ends with an empty
      // text and is shown as free below.
      continue;
    }
    if (!text.empty()) text += "+";
    text += price.GetRichDesc();
    if (!imagePDiamond || !price.IsPremiumDiamond()) continue;
    // The icon names the currency, so the bare number replaces the whole text, including what
    // earlier prices had added.
    text = std::to_string(price.Amount());
    Show(imagePDiamond, true);
    // With a full price of 500, an amount of 300 shows 300 with 500 struck out and the discount
    // comment. At the full 500 the comment hints at the discount if the row takes shards, and is
    // hidden if it takes none.
    if (price.Amount() < data->GetPricePremiumDiamondCapacity()) {
      // Shards held have lowered the price: the full one stands struck out beside it.
      Show(textFullPrice, true);
      if (textFullPrice)
        textFullPrice->SetText(fmt::format("<s>{}</s>", data->GetPricePremiumDiamondCapacity()));
      if (textPriceComment) textPriceComment->SetText(Localised(MLKey::ui_iap_characterDiscountComment));
    } else if (data->GetPriceCharShardsCapacity() < 1) {
      Show(textPriceComment, false);
    } else if (textPriceComment) {
      textPriceComment->SetText(Localised(MLKey::ui_iap_characterDiscountHint));
    }
  }
  if (text.empty()) {
    text = Localised(MLKey::ui_iap_freeToGet);
    if (textPriceComment) textPriceComment->SetText(Localised(MLKey::ui_iap_characterFreeComment));
  }
  if (textPrice) textPrice->SetText(text);
}

// The press is passed to the tile's navigation element, so a click on either button runs the
// action that MakeTiles bound for the tile.
void IapItem::OnClickPurchase() {
  if (interactable && Element) Element->SendOnClickCmd();
}

// ---- A listing page

ENGINE_DESCRIBE(PanelIAPPage) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(PageName, displayTypes, uiElementPrefab, viewPort, contentLayoutElement);
}

// Rows still for sale come first, then the higher sortOrder, then the lower id. A sold-out row
// with sortOrder 9 thus stands behind an available one with sortOrder 1. The id settles ties, so
// the order does not hang on the table's.
bool PanelIAPPage::IapItemComparison(const IapData* a, const IapData* b) {
  const bool soldA = IsSoldOut(*a), soldB = IsSoldOut(*b);
  if (soldA != soldB) return !soldA;
  if (a->sortOrder != b->sortOrder) return a->sortOrder > b->sortOrder;
  return a->Id() < b->Id();
}

void PanelIAPPage::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer(Name());
  layer.InheritLowerLayerCmd = true;
  layer.ManualShowHint = true;
  layer.ShowAutoSelectInMouseMode = false;
  if (uiElementPrefab)
    uiElementPool = std::make_shared<SceneObjectCachePoolSingle>(uiElementPrefab->Object());
  MakeTiles();
  // Only a page that lists rune draws offers the command for their odds.
  if (Has(displayTypes, IapItemType::GachaRune)) {
    layer.BindCmd(InputCmd::Action1, UIAction([this] { OpenPanelGachaRate(); }), MLKey::ui_iap_gachaRuneRate);
  }
}

// Makes the tiles once, at the page's creation. Their order is fixed by what was sold out then; a
// later purchase changes how a tile looks, not where it stands.
void PanelIAPPage::MakeTiles() {
  if (!uiElementPool) return;
  std::vector<const IapData*> rows;
  for (const IapData* row : DataManager::Instance().iaps) {
    if (Has(displayTypes, row->ItemType()) && row->PriceType() != PayType::None) rows.push_back(row);
  }
  std::ranges::stable_sort(rows, IapItemComparison);
  const bool adsOn = Game::Platform().EnableAd();
  for (const IapData* row : rows) {
    // A row dropped here has no tile, and UpdateItems only shows or hides tiles that exist.
    if ((row->PriceType() == PayType::Ads && !adsOn) || row->Disable()) continue;
    auto* tile = uiElementPool->GetOne().GetComponent<IapItem>();
    if (!tile) continue;
    tile->Init(row);
    uiElements.emplace_back(tile);
    // The action holds a Ref and tests it, so a tile that is gone by then is not touched.
    BaseLayer().BindElement(*tile, UIAction([this, held = Ref<IapItem>(tile)] {
      if (held) OnClickItem(held.Get());
    }));
  }
}

void PanelIAPPage::OnStart() {
  // A short list still fills the view.
  if (!viewPort || !contentLayoutElement) return;
  const Bounds view = viewPort->LocalBounds();
  contentLayoutElement->minimum.x = view.Size().x;
}

void PanelIAPPage::OnOpen() {
  UIPanel::OnOpen();
  // The wallet may have changed while the page was closed, so the tiles are checked on each
  // opening.
  UpdateItems();
  Game::Statistics().RecordIapOpenPage(PageName);
}

// Rechecks each tile and hides those whose row has since been disabled. The closing Refresh
// touches only the dots on the shop's tabs, so it does not lead back here.
void PanelIAPPage::UpdateItems() {
  for (const Ref<IapItem>& tile : uiElements) {
    if (!tile) continue;
    tile->CheckStatus();
    Show(tile.Get(), tile->Data() && !tile->Data()->Disable());
  }
  PanelIAPNew::Refresh();
}

// Opens a row as if its tile had been pressed. Rows are compared by address, so the argument must
// be the table's own row; a copy is not found and ends in the log.
void PanelIAPPage::ShowItemDetail(const IapData* row) {
  const auto found = std::ranges::find_if(
      uiElements, [row](const Ref<IapItem>& tile) { return tile && tile->Data() == row; });
  if (found == uiElements.end()) return LogError("Invalid Iap Data");
  OnClickItem(found->Get());
}

void PanelIAPPage::OnClickItem(IapItem* tile) {
  if (!tile || !tile->Data()) return;
  const IapData* row = tile->Data();
  // Asked of the wallet again, as a purchase may have gone through since the tile was last
  // checked.
  if (IsSoldOut(*row)) return;
  // A hero is bought from its detail panel, which reports back through the callback. Other rows go
  // straight to the bridge, one at a time.
  if (row->ItemType() == IapItemType::Character) {
    UIController::Instance()->OpenPanel<PanelIapDetail>(
        PanelType::IAPDetail, UILayer::Normal, [this, row](PanelIapDetail* detail) {
          detail->Init(row);
          detail->OnPurchasedCallback = [page = Ref<PanelIAPPage>(this)](const IapData* bought) {
            if (page) page->OnPurchased(bought);
          };
        });
    return;
  }
  QVSDKPlatform* platform = Game::QVPlatform();
  if (!platform) return;
  // The answer comes later, when the page may be gone, so the callback holds a Ref and tests it. A
  // failed purchase leaves the tiles as they are.
  platform->TryPurchaseIapItemAsyncAndShowResult(row, 1, [page = Ref<PanelIAPPage>(this), row](bool success) {
    if (success && page) page->OnPurchased(row);
  });
}

void PanelIAPPage::OnPurchased(const IapData* row) {
  for (const Ref<IapItem>& tile : uiElements) {
    if (tile && tile->Data() == row) tile->CheckStatus();
  }
  // One purchase can change other tiles as well, since prices and shard counters are read from the
  // wallet.
  UpdateItems();
}

void PanelIAPPage::OpenPanelGachaRate() { PanelGachaRate::Show(); }

// ---- The shop

ENGINE_DESCRIBE(PanelIAPNew::PageDefine) { ENGINE_FIELDS(key, name, types); }

ENGINE_DESCRIBE(PanelIAPNew) {
  type.Base<PanelTabPages>();
  ENGINE_FIELDS(pageObject, pageDiamond, pageDefines);
}

// Decides whether a row gives a page a reason to be seen: UpdatePagesVisibility shows a tab as
// soon as one row passes.
bool PanelIAPNew::BelongsToPage(const IapData& row, std::span<const IapItemType> types) {
  return Has(types, row.ItemType()) && row.PriceType() != PayType::None && !row.Disable();
}

PanelIAPNew* PanelIAPNew::Open(IapItemType type) {
  UIController* ui = UIController::Instance();
  auto* shop = ui ? ui->GetPanel<PanelIAPNew>(PanelType::IAP) : nullptr;
  if (!shop) return nullptr;
  const auto found = std::ranges::find_if(shop->pageDefines,
                                          [type](const PageDefine& page) { return Has(page.types, type); });
  // The page is chosen before Push, so the shop opens on it. A type that no page lists falls back
  // to the first page.
  shop->SetToOpenPage(found == shop->pageDefines.end() ? 0
                                                       : static_cast<int>(found - shop->pageDefines.begin()));
  shop->Push();
  return shop;
}

void PanelIAPNew::Refresh() {
  if (PanelIAPNew* shop = OpenShop()) shop->RefreshNotices();
}

void PanelIAPNew::RefreshItems() {
  PanelIAPNew* shop = OpenShop();
  if (!shop) return;
  // The cast gives null when the open page is not a listing, the diamond page for one, which is
  // told separately below with no particular row.
  if (auto* listing = dynamic_cast<PanelIAPPage*>(shop->GetOpeningPage())) listing->UpdateItems();
  if (shop->pageDiamond) shop->pageDiamond->OnPurchased(nullptr);
  shop->RefreshNotices();
}

void PanelIAPNew::OpenAndShowItemDetail(const IapData* row) {
  if (!row || !Open(row->ItemType())) return;
  // Open has just pushed the shop, so the current panel is expected to be the listing page. If it
  // is of another kind, the shop stays open without a detail.
  if (auto* page = dynamic_cast<PanelIAPPage*>(UIController::Instance()->CurrentPanel()))
    page->ShowItemDetail(row);
}

// Switches the tab when the shop is already open; otherwise sets the page first and then pushes
// the shop.
void PanelIAPNew::JumpToPage(const std::string& key) {
  if (PanelIAPNew* shop = OpenShop()) {
    shop->SelectTab(key);
    return;
  }
  UIController* ui = UIController::Instance();
  if (auto* shop = ui ? ui->GetPanel<PanelIAPNew>(PanelType::IAP) : nullptr) {
    shop->SetToOpenPage(key);
    shop->Push();
  }
}

void PanelIAPNew::OnInit() {
  // Fills tabPageDefines, which the base's OnInit needs to set up the tabs, so the order matters.
  CreatePages();
  PanelTabPages::OnInit();
  for (int i = 0; i < std::ssize(tabPages); ++i) {
    MenuTab& tab = *tabPages[i].tab;
    MenuNoticeElement& dot = tab.Object().GetOrAddComponent<MenuNoticeElement>();
    if (!dot.noticeObject) dot.noticeObject = tab.noticeObject;
    // One index serves both lists, here and in UpdatePagesVisibility, so tabPages and pageDefines
    // have to line up entry by entry.
    const std::vector<IapItemType>& types = pageDefines[i].types;
    // The order decides for a page that lists both types: premium diamonds win over heroes. Pages
    // with neither get no target for their dot.
    dot.target = Has(types, IapItemType::PremiumDiamond) ? MenuTarget::ShopPDiamond
                 : Has(types, IapItemType::Character)    ? MenuTarget::ShopCharacter
                                                         : MenuTarget::None;
    noticeElements.emplace_back(&dot);
  }
  UpdatePagesVisibility();
  RefreshNotices();
  // Set last: until then RefreshOnEntered leaves the tabs alone.
  created = true;
}

// A definition whose first type is Diamond takes the ready-made diamond page; others get a copy of
// the listing template, placed under the same parent. Only the first type is looked at, so the
// order within types matters. The template itself is hidden at the end.
void PanelIAPNew::CreatePages() {
  tabPageDefines.clear();
  for (const PageDefine& define : pageDefines) {
    UIPanel* page = nullptr;
    if (!define.types.empty() && define.types.front() == IapItemType::Diamond) {
      if (pageDiamond) pageDiamond->PageName = define.key;
      page = pageDiamond.Get();
    } else if (pageObject) {
      SceneObject& copy = Instantiate(pageObject->Object(), {.parent = pageObject->GetTransform().Parent()});
      auto* listing = copy.GetComponent<PanelIAPPage>();
      listing->displayTypes = define.types;
      listing->PageName = define.key;
      page = listing;
    }
    if (!page) continue;
    page->Object().name = "IAP Page " + define.key;
    tabPageDefines.push_back({.key = define.key, .name = define.name, .panel = page});
  }
  Show(pageObject.Get(), false);
}

void PanelIAPNew::UpdatePagesVisibility() {
  const auto& rows = DataManager::Instance().iaps;
  for (int i = 0; i < std::ssize(tabPages) && i < std::ssize(pageDefines); ++i) {
    const std::vector<IapItemType>& types = pageDefines[i].types;
    SetPageVisible(i,
                   std::ranges::any_of(rows, [&](const IapData* row) { return BelongsToPage(*row, types); }));
  }
}

void PanelIAPNew::RefreshNotices() {
  for (const Ref<MenuNoticeElement>& dot : noticeElements) {
    if (dot) dot->RefreshNotice();
  }
}

void PanelIAPNew::OnEnteredLayer() {
  PanelTabPages::OnEnteredLayer();
  RefreshOnEntered();
}

// Checks the remote settings on each entering, then brings tabs, tiles and dots up to date with
// them. A failed check quits the game instead.
Task<> PanelIAPNew::RefreshOnEntered() {
  // The retry dialog enters this layer again as it closes; that entering waits for the check under way.
  if (checkingConfig) co_return;
  // The panel can go away while the check is awaited; this reference tells afterwards whether its
  // members may still be touched.
  const Ref<PanelIAPNew> self(this);
  // Set before the check starts, so an entering that the check itself causes already finds it.
  checkingConfig = true;
  Task<bool> checking = Game::Platform().CheckRemoteConfig();
  bool checked = true;
  if (checking.IsPending()) {
    // The shop takes no press while its settings are fetched: a buy asked meanwhile would sit under the retry
    // question, and the keys meant for the one would answer the other, its cancel ending the game.
    const RequestMask mask(0);
    // The mask lasts only to the end of this block, so it is gone before the quit or the refresh
    // below.
    checked = co_await checking;
  } else {
    // A check that is already finished needs no wait, and so no mask flashes up.
    checked = checking.Result();
  }
  if (!self) co_return;
  // Cleared before the result is looked at, so the next entering can check again whatever the
  // answer was.
  checkingConfig = false;
  // Prices that cannot be checked, or an update that must come first, end the game.
  if (!checked) {
    co_await Game::QuitAsync(AppQuitType::InitFailed);
    co_return;
  }
  if (!created) co_return;
  // The fetched settings may have disabled or enabled rows, so a tab can appear or vanish here.
  UpdatePagesVisibility();
  if (auto* listing = dynamic_cast<PanelIAPPage*>(GetOpeningPage())) listing->UpdateItems();
  RefreshNotices();
}

// The dispatcher's way to the currency pages, when a purchase falls short.
void QVSDKPlatform::JumpToDiamond() { PanelIAPNew::JumpToPage("diamond"); }
// The text is a key, not a caption: it has to equal the key of an entry in pageDefines for the
// jump to find its page.
void QVSDKPlatform::JumpToPremiumDiamond() { PanelIAPNew::JumpToPage("premium diamond"); }

}  // namespace game
