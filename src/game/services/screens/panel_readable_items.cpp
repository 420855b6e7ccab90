/*
 * Turns a shared list of items into pooled, selectable tabs and shows the item whose tab is
 * selected. A derived page fills items and calls InitTabs, or InitLoading while it waits;
 * selecting a tab leads through OnSelectTab to the virtual Present. The id of the last selected
 * tab outlives a rebuild, so a refreshed list can return to the same item.
 */
#include "game/services/screens/panel_readable_items.h"

#include "engine/platform/window.h"
#include "engine/reflect/type.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/services/rewards/service_items.h"
#include "game/ui/show.h"
#include "game/ui/widgets/menu_tab.h"
#include "sdk/transport/core/link_texts.h"

namespace game {

template <class T, class TTab>
void PanelReadableItems<T, TTab>::OnInit() {
  UIPanel::OnInit();
  // Starts as an empty list, not a null one, because the other methods dereference items without
  // checking it.
  items = std::make_shared<std::vector<T>>();
  itemTabs.clear();
  itemTabs.reserve(8);
  tabPool.emplace(*tabTemplate);
  if (contentText) {
    contentText->Object().template GetOrAddComponent<sdk::HyperLinkRichText>().AddHyperLinkClickListener(
        this,
        [this](const sdk::HyperLinkRichText::HyperlinkInfoRichText& link) { OnClickHyperLink(link.linkUrl); },
        nullptr);
  }
  UINavigationLayer& layer = CreateBaseLayer("readable items");
  layer.InheritLowerLayerCmd = true;
  layer.BindExitLayerCmd(InputCmd::Cancel);
  if (contentScrollRect && contentScrollRect->verticalBar)
    layer.BindScrollBar(contentScrollRect->verticalBar.Get(), /*speed=*/1.0f, nullptr, /*border=*/0);
}

template <class T, class TTab>
void PanelReadableItems<T, TTab>::InitLoading() {
  BaseLayer().ClearElements();
  itemTabs.clear();
  tabPool->Reset();
  Show(loadingObject.Get(), true);
  Show(emptyObject.Get(), false);
  // A virtual call, so a derived page also drops what it keeps about the shown item.
  ClearPresent();
}

template <class T, class TTab>
void PanelReadableItems<T, TTab>::InitTabs() {
  UINavigationLayer& layer = BaseLayer();
  // The layer forgets its elements before their tabs return to the pool, where they may be handed
  // out again for other items.
  layer.ClearElements();
  itemTabs.clear();
  tabPool->Reset();
  Show(loadingObject.Get(), false);
  Show(emptyObject.Get(), items->empty());
  for (T& item : *items) {
    SceneObject& object = tabPool->GetOne();
    TTab& tab = Deref(object.GetComponent<TTab>());
    tab.SendEventOnSelect = true;
    InitTab(tab, item);
    itemTabs.push_back(Ref<TTab>(&tab));
    layer.AddElement(tab.GetSelectable());
    // Pooled tabs come back with the callback of their last rebuild, which this replaces.
    tab.OnSelectCallback = [this](SelectableUI* selected) { OnSelectTab(selected); };
  }
  TTab* chosen = nullptr;
  for (const Ref<TTab>& tab : itemTabs) {
    // Matched by id, since pooled tab objects may now stand for other items. If 5 was selected and
    // the list grows from 7, 5, 3 to 9, 7, 5, 3, the page stays on 5. If 5 is gone, the first tab
    // is taken when autoSelectFirstTab is set.
    if (tab->Id == lastTabId) {
      chosen = tab.Get();
      break;
    }
  }
  if (!chosen && autoSelectFirstTab && !itemTabs.empty()) chosen = itemTabs.front().Get();
  if (chosen) {
    layer.SetDefaultSelection(chosen->GetSelectable());
    // Navigation focus moves just when this layer is on top, so a list arriving under another
    // layer does not take it. The default selection and OnSelect apply in both cases.
    if (layer.IsTopLayer()) layer.SelectElementSelectable(chosen->GetSelectable(), /*isUserSelect=*/false);
    chosen->OnSelect();
  }
}

template <class T, class TTab>
void PanelReadableItems<T, TTab>::InitTab(TTab& tab, const T& item) {
  // OnSelectTab finds the item again through this id, so an override must pass the item's id on as
  // well.
  tab.Init(item.id);
}

template <class T, class TTab>
void PanelReadableItems<T, TTab>::Present(T&) {
  Show(contentRootObj.Get(), true);
}

template <class T, class TTab>
void PanelReadableItems<T, TTab>::ClearPresent() {
  Show(contentRootObj.Get(), false);
}

template <class T, class TTab>
void PanelReadableItems<T, TTab>::OnSelectTab(SelectableUI* selected) {
  TTab* tab = selected ? selected->Object().template GetComponent<TTab>() : nullptr;
  if (!tab) return;
  // Stored before Present, which in a derived page may send a request that leads to a rebuild;
  // InitTabs then needs the new id.
  lastTabId = tab->Id;
  if (lastTab && lastTab.Get() != tab) lastTab->UnlockSelectedStatus();
  lastTab = Ref<TTab>(tab);
  tab->LockSelectedStatus();
  for (T& item : *items) {
    // If two items share an id, the first one is shown.
    if (item.id == tab->Id) {
      Present(item);
      break;
    }
  }
}

template <class T, class TTab>
TTab* PanelReadableItems<T, TTab>::GetTabByItem(const T& item) {
  for (const Ref<TTab>& tab : itemTabs) {
    if (tab && tab->Id == item.id) return tab.Get();
  }
  // Null when the item has no tab, as during loading, when itemTabs is empty.
  return nullptr;
}

template <class T, class TTab>
void PanelReadableItems<T, TTab>::OnClickHyperLink(const std::string& link) {
  engine::OpenLink(link);
}

// The template bodies live in this source file, so each item and tab pairing used elsewhere needs
// its own instantiation here, or linking fails.
template class PanelReadableItems<MailInfo, NoticeTab>;
template class PanelReadableItems<AnnouncementInfo, NoticeTab>;

}  // namespace game
