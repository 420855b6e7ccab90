// The layout that the mail and announcement pages share: a column of tabs, one for each item, beside a
// reading area with a title, a date, an end date and a body whose links open in the browser. The base builds
// the tabs, keeps the chosen one in its selected look and remembers the chosen item across rebuilds, so a
// refreshed list reopens the same item; a page decides what a tab and the reading area show and what
// reading an item means.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/types/ml_string.h"
#include "game/ui/panels/ui_panel.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace engine {
class Label;
class ScrollView;
}  // namespace engine

namespace game {

class SelectableUI;

template <class T, class TTab>
class PanelReadableItems : public UIPanel {
 public:
  // Tabs whose item is among `items`, in item order.
  TTab* GetTabByItem(const T& item);

  Ref<SceneObject> tabTemplate;
  Ref<SceneObject> contentRootObj;  // shown while an item is presented
  Ref<ScrollView> contentScrollRect;
  Ref<Label> titleText, dateText, dateEndText;
  Ref<Label> contentText;
  Ref<SceneObject> loadingObject;
  Ref<SceneObject> emptyObject;  // our own line where the page would be, so an empty list reads as empty
  bool autoSelectFirstTab = false;

 protected:
  void OnInit() override;
  // The waiting state before there is any list.
  virtual void InitLoading();
  virtual void InitTabs();
  virtual void InitTab(TTab& tab, const T& item);
  virtual void SetItemRead(T&) {}
  virtual void Present(T& item);
  virtual void ClearPresent();

  void OnSelectTab(SelectableUI* selected);
  void OnClickHyperLink(const std::string& link);

  std::shared_ptr<std::vector<T>> items = std::make_shared<std::vector<T>>();
  std::vector<Ref<TTab>> itemTabs;
  std::optional<SceneObjectCachePoolSingle> tabPool;
  Ref<TTab> lastTab;
  int lastTabId = -1;  // survives rebuilds, and closing and opening again
};

}  // namespace game
