#pragma once

#include "game/ui/panels/ui_panel.h"
#include "game/ui/widgets/menu_tab.h"

namespace game {

class InputCmdButton;
class InputCmdIcon;

// The parts of a screen's top bar.
class TopBasic : public Component {
  ENGINE_CLASS(TopBasic)

  Ref<SceneObject> goldObj, diamodObj, premiumDiamodObj, talentPointObj;
  Ref<InputCmdButton> exitButton;
};

// A top bar with a row of tabs, flanked by the glyphs of the commands that switch them.
class TopTabs final : public TopBasic {
  ENGINE_CLASS(TopTabs)

  MenuTab* CreateTab();
  void ClearTabs();
  MenuTab* GetTab(int index) const;
  int SetTabOn(MenuTab* tab);
  MenuTab* SetTabOn(int index);
  void SetTabVisible(MenuTab& tab, bool visible);
  int VisibleCount() const { return Count - HideCount; }
  void OnInputDeviceChangedOrTabsChanged();

  Ref<MenuTab> tabTemplate;
  Ref<Transform> tabRoot;
  Ref<InputCmdIcon> tabsLeftCmdIcon, tabsRightCmdIcon;
  int Count = 0;
  int HideCount = 0;
  Ref<MenuTab> CurrentTab;
  int CurrentIndex = 0;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Ref<MenuTab>> tabs;
  ListenerId deviceChanged{};
};

struct TabDesc {
  ENGINE_RECORD(TabDesc)

  bool disable = false;
  Ref<MenuTab> tab;
  MLString tabName;  // its key also names the tab
  AssetRef<Sprite> tabSpriteOn, tabSpriteOff;
  Ref<UITabPage> page;
  bool isDefault = false;
  float setTabWidth = 0;
  bool dontCacheIndex = false;
  bool Visible = true;
};

// Pairs a tab bar with pages. The page of the selected tab is open as a panel above the panel that owns them.
class TabAndPage final : public Component {
  ENGINE_CLASS(TabAndPage)

  void Init(UIPanel* parent);
  void Show(bool show);

  // Skips hidden, disabled and locked tabs.
  void SwitchTab(int direction) { NextTab(currentIndex, direction); }
  // The first tab whose name's key contains the text.
  void SelectTab(std::string_view mlKeyName);
  void SelectTab(int index);
  void ResetSelectingTab();
  void ShowDefaultTabPage();
  void ShowLastOrDefaultTabPage();
  void SetTabPagesVisible(const std::vector<std::string>& tabNames);
  void SetAllTabPagesVisible() { SetTabPagesVisible({""}); }

  template <class T>
  T* GetPage() const {
    for (const TabDesc& desc : tabsDesc) {
      if (T* page = dynamic_cast<T*>(static_cast<UITabPage*>(desc.page))) return page;
    }
    return nullptr;
  }

  std::vector<TabDesc> tabsDesc;
  Ref<TopTabs> topTabs;
  Ref<UITabPage> CurrentPage;
  bool Active = true;
  bool Interactable = true;

 protected:
  void OnDisable() override;

 private:
  void OnSelectTab(MenuTab* tab);
  void NextTab(int from, int dir);
  // A page that leaves for the main page takes the set back to its default tab.
  void OnReturnToMainPage(UITabPage* page);

  Ref<MenuTab> currentTab;
  int currentIndex = -1;
  int cachedIndex = -1;
};

// A panel that is nothing but pages under a tab bar. Leaving the open page closes it.
class PanelTabPages : public UIPanel {
  ENGINE_CLASS(PanelTabPages)

  struct TabPageDefine {
    ENGINE_RECORD(TabPageDefine)

    std::string key;
    bool disable = false;
    MLString name;
    Ref<UIPanel> panel;
    AssetRef<Template> panelTemplate;  // used when there is no panel
  };

  struct TabPageStatus {
    const TabPageDefine* define = nullptr;
    Ref<MenuTab> tab;
    Ref<UIPanel> panel;
    bool visible = true;
  };

  // The page that the next opening shows.
  void SetToOpenPage(std::string name) { toOpenPageName = std::move(name); }
  void SetToOpenPage(int index) { toOpenPageIndex = index; }
  bool SelectTab(std::string_view key);
  void SelectTab(int index);
  bool SelectDefaultTab();
  // The first page whose name's key contains the text.
  void SetPageVisible(std::string_view name, bool visible);
  void SetPageVisible(int index, bool visible);
  void SwitchTab(int direction) { NextTab(selectingTabIndex, direction); }
  UIPanel* GetOpeningPage() const;

  std::string layerName;
  Ref<TopTabs> tabs;
  Ref<Transform> panelRoot;
  std::vector<TabPageDefine> tabPageDefines;
  std::string defaultPageName;

 protected:
  void OnInit() override;
  virtual void OnEnteredLayer();
  virtual void OnReturnLayer();

  std::vector<TabPageStatus> tabPages;
  int selectingTabIndex = -1;

 private:
  void AddPage(const TabPageDefine& define);
  void NextTab(int from, int dir);

  bool changingPage = false;
  std::string toOpenPageName;
  int toOpenPageIndex = -1;
};

// Reports that its button was selected.
class TabSeparateButton final : public Component, public SelectionListener {
  ENGINE_CLASS(TabSeparateButton)

  void OnSelect() override;

  std::function<void(TabSeparateButton*)> selected;
};

// Names the control of a page that is selected first.
class MenuTabPage final : public Component {
  ENGINE_CLASS(MenuTabPage)

  Ref<Selectable> firstSelect;
};

}  // namespace game
