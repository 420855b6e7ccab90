#pragma once

#include "game/data/rows/account_rows.h"
#include "game/foundation/types/ml_string.h"
#include "game/ui/panels/tab_and_page.h"

namespace engine {
class Button;
class Image;
class Label;
class Sprite;
class UIRect;
class LayoutElement;
}  // namespace engine

namespace game {

class MenuNoticeElement;
class PanelIAPDiamondPage;
class PanelIAPPage;
class SceneObjectCachePoolSingle;
class UIStatuses;

// One article of the shop: its name, picture, stock and price, and the button that buys it. Buying goes
// through the page that holds the tile.
class IapItem final : public Component, public IClickable {
  ENGINE_CLASS(IapItem)

  Selectable* GetSelectable() override;

  // opensDetail: the tile sits in a shop list where picking a hero opens the hero's page rather than buying,
  // and its button says so.
  void Init(const IapData* row);
  // Stock, price and look, from the wallet as it is now.
  void CheckStatus();
  // A click on one of the tile's buttons; it does what confirming the tile does.
  void OnClickPurchase();

  const IapData* Data() const { return data; }
  bool IsInteractable() const { return interactable; }

  Ref<Label> nameText, countText;
  Ref<SceneObject> descObj;  // with descText; both may be left out
  Ref<Label> descText;
  Ref<Button> purchaseButton;
  Ref<Button> wholeButton;  // when given, the tile's selectable; else the purchase button is
  Ref<Image> imageBg;
  Ref<Image> imagePiece;  // the shards part of a hero's price
  Ref<Label> textPiece;
  Ref<Image> imagePDiamond;  // a star diamond price shown as a bare amount beside this icon
  Ref<Label> textFullPrice, textPrice, textPriceComment;
  std::vector<Ref<SceneObject>> soldOutObjs, soldOutHideObjs;
  Ref<UIStatuses> buttonStatuses;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  bool AwaitsConfirmation() const;
  void ShowPrice();
  void RefreshNotice();

  const IapData* data = nullptr;
  bool interactable = false;
  bool showsAwaiting = false;  // the card says that its purchase waits for the service's answer
  AssetRef<Sprite> defaultSprite;
  Ref<MenuNoticeElement> noticeElement;
};

// A tab of the shop that lists the rows of some item types as tiles.
class PanelIAPPage final : public UIPanel {
  ENGINE_CLASS(PanelIAPPage)

  // Available rows first, then the higher sort order, then the lower id.
  static bool IapItemComparison(const IapData* a, const IapData* b);

  void OnOpen() override;
  // Every tile checks its stock and price again and hides when its row was disabled; the tab dots follow.
  void UpdateItems();
  void Refresh() { UpdateItems(); }
  // Does what picking the row's tile does; logs an error when no tile has that row.
  void ShowItemDetail(const IapData* row);
  void OnClickItem(IapItem* tile);
  void OnPurchased(const IapData* row);
  void OpenPanelGachaRate();

  const std::vector<Ref<IapItem>>& Tiles() const { return uiElements; }

  std::string PageName;
  std::vector<IapItemType> displayTypes;
  Ref<IapItem> uiElementPrefab;
  Ref<UIRect> viewPort;
  Ref<LayoutElement> contentLayoutElement;

 protected:
  void OnInit() override;
  void OnStart() override;

 private:
  void MakeTiles();

  std::shared_ptr<SceneObjectCachePoolSingle> uiElementPool;
  std::vector<Ref<IapItem>> uiElements;
};

// The shop: a tab for each page, the diamond tab a page of its own. Entering it checks the remote
// configuration first, which may take rows off sale or change their prices; when the check fails and the
// player gives up retrying, or an update is required, the game quits.
class PanelIAPNew final : public PanelTabPages {
  ENGINE_CLASS(PanelIAPNew)

  struct PageDefine {
    ENGINE_RECORD(PageDefine)

    std::string key;
    MLString name;
    std::vector<IapItemType> types;  // never empty; a first type of Diamond makes it the diamond page
  };

  // Opens on the first page that lists the type, or on the first page.
  static PanelIAPNew* Open(IapItemType type);
  // The tab dots of the shop, when it exists.
  static void Refresh();
  // The open listing page's tiles and the tab dots, after the wallet changed under them.
  static void RefreshItems();
  // Opens the shop on the row's page and picks its tile there.
  static void OpenAndShowItemDetail(const IapData* row);
  // Switches the shop to a tab, opening the shop first when it is not open.
  static void JumpToPage(const std::string& key);
  // A row is listed when a page's types hold its item type, it has a price kind and it is not disabled.
  static bool BelongsToPage(const IapData& row, std::span<const IapItemType> types);

  void OnOpen() override { PanelTabPages::OnOpen(); }
  void RefreshNotices();
  const std::vector<Ref<MenuNoticeElement>>& NoticeElements() const { return noticeElements; }
  bool IsPageVisible(int index) const { return tabPages.at(index).visible; }

  Ref<PanelIAPPage> pageObject;
  Ref<PanelIAPDiamondPage> pageDiamond;
  std::vector<PageDefine> pageDefines;

 protected:
  void OnInit() override;
  void OnEnteredLayer() override;

 private:
  Task<> RefreshOnEntered();
  void CreatePages();
  void UpdatePagesVisibility();

  std::vector<Ref<MenuNoticeElement>> noticeElements;
  bool created = false;
  bool checkingConfig = false;
};

// The records of the shop's first layout, a single list of tagged tabs. Nothing reads them any more; they
// stay as that layout left them.
enum class IapTag { None };

struct IapTabSetting {
  IapTag tag = IapTag::None;
  MLString name;
  int order = 0;
  int soldOutOrder = 0;
};

struct IapItemStatus {
  const IapData* data = nullptr;
  IapItem* item = nullptr;
  bool isSoldOut = false;
};

struct PanelIapTab {
  IapTabSetting setting;
};

struct PanelIAP {
  std::vector<IapTabSetting> tabSettings;
};

}  // namespace game
