/*
 * Runs rows of tabs with one page open at a time, in two forms that share the TopTabs bar:
 * TabAndPage pairs the bar with pages it is given, while PanelTabPages is itself a panel and opens
 * its pages above itself. A click goes through the tab's Clicked callback to the selecting method,
 * which swaps the pages and lights the tab through SetTabOn. Both use positions in the bar as
 * indices into their own lists, so Init or OnInit has to fill the bar before anything is selected.
 */
#include "game/ui/panels/tab_and_page.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "game/foundation/common_functions.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/input_controller.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"

namespace game {
namespace {

// What a locked tab says.
const MLString game_common_featureInDev("#game/common/feature in dev");

// The new page is drawn over the old one while the old one fades out.
void DrawAbove(const UIPanel& newPage, const UIPanel& oldPage) {
  // The old page takes the new one's place and so pushes it up by one: with the new page at 2 and
  // the old at 5, the old goes to 2 and the new ends at 3.
  const int place = newPage.GetTransform().SiblingIndex();
  if (place < oldPage.GetTransform().SiblingIndex()) oldPage.GetTransform().SetSiblingIndex(place);
}

// The indices to try, in order, when stepping on from `from`; -1 starts at an end and tries every one.
std::vector<int> TabsAfter(int from, int dir, size_t size) {
  const int count = static_cast<int>(size);
  // Going back is a step of count - 1, which keeps the sum from turning negative: with 4 tabs,
  // going back from 1 gives 0, 3, 2.
  const int step = dir > 0 ? 1 : count - 1;
  std::vector<int> order;
  // Without a start, the first step forwards goes from -1 to 0, and the first step backwards from
  // 0 to count - 1.
  int index = from < 0 && dir <= 0 ? 0 : from;
  for (int tried = from < 0 ? 0 : 1; tried < count; ++tried) order.push_back(index = (index + step) % count);
  return order;
}

}  // namespace

ENGINE_DESCRIBE(TopBasic) {
  type.Base<Component>();
  ENGINE_FIELDS(goldObj, diamodObj, premiumDiamodObj, talentPointObj, exitButton);
}

ENGINE_DESCRIBE(TopTabs) {
  type.Base<TopBasic>();
  ENGINE_FIELDS(tabTemplate, tabRoot, tabsLeftCmdIcon, tabsRightCmdIcon);
}

void TopTabs::OnCreate() { Show(tabTemplate, false); }

void TopTabs::OnEnable() {
  Event<>& changed = InputController::Instance()->OnPhysicalDeviceTypeChanged;
  // Dropping the earlier listener first keeps a repeated enable from leaving two subscriptions.
  changed.Unsubscribe(deviceChanged);
  deviceChanged = changed.Subscribe(this, [this] { OnInputDeviceChangedOrTabsChanged(); });
  OnInputDeviceChangedOrTabsChanged();
}

void TopTabs::OnDisable() {
  if (InputController* input = InputController::Instance())
    input->OnPhysicalDeviceTypeChanged.Unsubscribe(std::exchange(deviceChanged, {}));
}

MenuTab* TopTabs::CreateTab() {
  // The first Count entries are in use and the rest are hidden ones left by ClearTabs. After three
  // tabs are cleared, the next three calls reuse them and the fourth makes a new one.
  if (Count == std::ssize(tabs)) {
    tabs.emplace_back(Instantiate(tabTemplate->Object(), {.parent = tabRoot}).GetComponent<MenuTab>());
  }
  MenuTab* tab = tabs[Count++];
  Show(tab, true);
  OnInputDeviceChangedOrTabsChanged();
  return tab;
}

void TopTabs::ClearTabs() {
  for (MenuTab* tab : tabs) Show(tab, false);
  Count = HideCount = 0;
  OnInputDeviceChangedOrTabsChanged();
}

MenuTab* TopTabs::GetTab(int index) const {
  return index >= 0 && index < Count ? tabs[index].Get() : nullptr;
}

int TopTabs::SetTabOn(MenuTab* tab) {
  const auto found = std::ranges::find(tabs, Ref(tab));
  const int index = found == tabs.end() ? -1 : static_cast<int>(found - tabs.begin());
  SetTabOn(index);
  return index;
}

MenuTab* TopTabs::SetTabOn(int index) {
  if (!GetTab(index)) return CurrentTab;
  CurrentTab = tabs[index];
  CurrentIndex = index;
  for (int i = 0; i < Count; ++i) {
    if (tabs[i]) tabs[i]->SetStatus(i == index);
  }
  return CurrentTab;
}

void TopTabs::SetTabVisible(MenuTab& tab, bool visible) {
  // Hiding the same tab twice must count once, or VisibleCount would be too low.
  if (tab.Object().ActiveSelf() == visible) return;
  HideCount += visible ? -1 : 1;
  Show(&tab, visible);
  OnInputDeviceChangedOrTabsChanged();
}

void TopTabs::OnInputDeviceChangedOrTabsChanged() {
  const bool hasButtons =
      !CommonFunctions::IsIOSorAndroid() || InputController::Instance()->ShouldShowJoystickHint();
  Show(tabsLeftCmdIcon, VisibleCount() > 1 && hasButtons);
  Show(tabsRightCmdIcon, VisibleCount() > 1 && hasButtons);
}

ENGINE_DESCRIBE(TabDesc) {
  ENGINE_FIELDS(disable, tabName, tabSpriteOn, tabSpriteOff, page, isDefault, setTabWidth, dontCacheIndex);
}

ENGINE_DESCRIBE(TabAndPage) {
  type.Base<Component>();
  ENGINE_FIELDS(tabsDesc, topTabs);
}

void TabAndPage::Init(UIPanel* parent) {
  topTabs->ClearTabs();
  for (TabDesc& desc : tabsDesc) {
    MenuTab& tab = *topTabs->CreateTab();
    // A disabled entry still takes up a tab, hidden at once, so that tab i of the bar belongs to
    // entry i of tabsDesc. Its desc.tab is not set here, so other methods test disable before they
    // use it.
    if (desc.disable) {
      topTabs->SetTabVisible(tab, false);
      continue;
    }
    desc.tab = &tab;
    tab.Init(desc.tabName, desc.tabSpriteOn, desc.tabSpriteOff);
    tab.Clicked = [this](MenuTab* clicked) { OnSelectTab(clicked); };
    desc.page->InitPage(&tab, parent);
    game::Show(desc.page, false);
    desc.page->OnReturnToMainPageCallback = [this](UITabPage* page) { OnReturnToMainPage(page); };
    if (desc.setTabWidth > 0) tab.Object().GetOrAddComponent<LayoutElement>().preferred.x = desc.setTabWidth;
  }
}

void TabAndPage::OnReturnToMainPage(UITabPage* page) {
  if (CurrentPage == page) NextTab(-1, +1);
}

void TabAndPage::OnDisable() {
  // An entry marked dontCacheIndex leaves the index cached earlier in place, and
  // ShowLastOrDefaultTabPage then prefers that one.
  if (currentIndex >= 0 && !tabsDesc[currentIndex].dontCacheIndex) cachedIndex = currentIndex;
}

void TabAndPage::Show(bool show) {
  Active = show;
  game::Show(topTabs->tabRoot, show);
  if (CurrentPage)
    show ? CurrentPage->OnVisible(/*isOpen=*/false) : CurrentPage->OnInvisible(/*isClose=*/false);
}

void TabAndPage::OnSelectTab(MenuTab* tab) {
  if (!tab || currentTab == tab) return;
  if (tab->IsLock) {
    tab->PlayLocking();
    UIController::Instance()->ShowSimpleMessageML(game_common_featureInDev, /*isRed=*/false,
                                                  /*isHigh=*/true);
    return;
  }
  AudioManager::Play2dSfx(AudioUseType::UISelect);
  currentTab = tab;
  currentIndex = topTabs->SetTabOn(tab);
  // CurrentPage names the new page before the old one pops, so OnReturnToMainPage ignores a call
  // that the old page makes meanwhile. A tab that is not in the bar gives index -1, for which at()
  // throws.
  if (UITabPage* old = std::exchange(CurrentPage, tabsDesc.at(currentIndex).page)) {
    DrawAbove(*CurrentPage, *old);
    old->Pop();
  }
  CurrentPage->Push();
}

void TabAndPage::NextTab(int from, int dir) {
  // No start means the default entry. If that one is disabled it has no tab, and the search goes
  // on from its index to its neighbours.
  if (from == -1) {
    const auto usual = std::ranges::find_if(tabsDesc, &TabDesc::isDefault);
    if (usual != tabsDesc.end() && usual->tab) return OnSelectTab(usual->tab);
    if (usual != tabsDesc.end()) from = static_cast<int>(usual - tabsDesc.begin());
  }
  MenuTab* firstLocked = nullptr;
  for (const int index : TabsAfter(from, dir, tabsDesc.size())) {
    const TabDesc& desc = tabsDesc[index];
    if (desc.disable || !desc.Visible) continue;
    if (!desc.tab->IsLock) return OnSelectTab(desc.tab);
    // Kept for when no unlocked tab is found: selecting a locked one makes OnSelectTab show its
    // message and leave the page as it is.
    if (!firstLocked) firstLocked = desc.tab;
  }
  OnSelectTab(firstLocked);
}

void TabAndPage::SelectTab(std::string_view mlKeyName) {
  const auto found = std::ranges::find_if(
      tabsDesc, [&](const TabDesc& desc) { return Contains(desc.tabName.Key(), mlKeyName); });
  if (found != tabsDesc.end()) SelectTab(static_cast<int>(found - tabsDesc.begin()));
}

void TabAndPage::SelectTab(int index) {
  const TabDesc& desc = tabsDesc.at(index);
  if (desc.disable || !desc.Visible) return LogWarning("不能选择不显示的tab");
  OnSelectTab(topTabs->GetTab(index));
}

// Forgets the selection without popping the page, so that OnSelectTab does not return early for
// the same tab. currentIndex is kept, since ShowLastOrDefaultTabPage selects by it right
// afterwards.
void TabAndPage::ResetSelectingTab() {
  currentTab = nullptr;
  CurrentPage = nullptr;
}

void TabAndPage::ShowDefaultTabPage() {
  ResetSelectingTab();
  NextTab(-1, +1);
}

void TabAndPage::ShowLastOrDefaultTabPage() {
  if (cachedIndex != -1) currentIndex = cachedIndex;
  if (currentIndex == -1) return ShowDefaultTabPage();
  ResetSelectingTab();
  SelectTab(currentIndex);
}

void TabAndPage::SetTabPagesVisible(const std::vector<std::string>& tabNames) {
  for (TabDesc& desc : tabsDesc) {
    if (desc.disable) continue;
    desc.Visible = std::ranges::any_of(
        tabNames, [&](const std::string& name) { return Contains(desc.tabName.Key(), name); });
    topTabs->SetTabVisible(*desc.tab, desc.Visible);
  }
  topTabs->OnInputDeviceChangedOrTabsChanged();
}

ENGINE_DESCRIBE(PanelTabPages::TabPageDefine) { ENGINE_FIELDS(key, disable, name, panel, panelTemplate); }

ENGINE_DESCRIBE(PanelTabPages) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(layerName, tabs, panelRoot, tabPageDefines, defaultPageName);
}

void PanelTabPages::OnInit() {
  // Each page keeps a pointer to its definition, so tabPageDefines must not grow or be reordered
  // once the pages are made.
  for (const TabPageDefine& define : tabPageDefines) {
    if (!define.disable) AddPage(define);
  }
  UINavigationLayer& layer = CreateBaseLayer(layerName);
  const auto close = [this] { Pop(); };
  layer.BindCmd(InputCmd::Last, [this] { SwitchTab(-1); }, /*inheritable=*/true);
  layer.BindCmd(InputCmd::Next, [this] { SwitchTab(+1); }, /*inheritable=*/true);
  layer.BindCmd(InputCmd::Cancel, close, tabs->exitButton ? MLString() : MLString::Return,
                /*inheritable=*/true);
  layer.BindVirtualElement(tabs->exitButton, close);
  layer.BindVirtualElement(exitButton, close);
  layer.onEntered = [this] { OnEnteredLayer(); };
  layer.onReturn = [this] { OnReturnLayer(); };
}

void PanelTabPages::AddPage(const TabPageDefine& define) {
  MenuTab* tab = tabs->CreateTab();
  tab->Init(define.name);
  // The index is the page's place in tabPages, not in tabPageDefines: with the second of three
  // definitions disabled, the third gets index 1.
  tab->Clicked = [this, index = static_cast<int>(tabPages.size())](MenuTab*) { SelectTab(index); };
  UIPanel& page =
      Deref(define.panel ? define.panel.Get()
                         : Instantiate(*define.panelTemplate, {.parent = panelRoot}).GetComponent<UIPanel>());
  // A page shows its keys on the panel's bar and answers the panel's tab keys.
  if (!page.uiActionHints && !page.useGlobalUIActionHints) page.uiActionHints = uiActionHints;
  page.Init();
  page.ParentPanel = this;
  page.BaseLayer().InheritLowerLayerCmd = true;
  page.isFullCoverPanel = false;
  Show(&page, false);
  tabPages.push_back({&define, tab, &page});
}

void PanelTabPages::OnEnteredLayer() {
  if (!toOpenPageName.empty()) {
    // The request is cleared as it is used, so it holds for one opening. The temporary string
    // outlives the call, which keeps the view of it valid.
    SelectTab(std::exchange(toOpenPageName, {}));
  } else if (toOpenPageIndex != -1) {
    SelectTab(std::exchange(toOpenPageIndex, -1));
  } else {
    SelectDefaultTab();
  }
}

void PanelTabPages::OnReturnLayer() {
  // Popping the old page in SelectTab can bring control back to this layer. Without the flag, that
  // would close the whole panel in the middle of a switch.
  if (changingPage) return;
  // Otherwise SelectTab would take the same page for open at the next opening and return at once.
  selectingTabIndex = -1;
  Pop();
}

void PanelTabPages::SelectTab(int index) {
  if (index == selectingTabIndex) return;
  UIPanel& page = *tabPages.at(index).panel;
  if (UIPanel* old = GetOpeningPage()) {
    DrawAbove(page, *old);
    changingPage = true;
    old->Pop();
    changingPage = false;
  }
  page.Push();
  tabs->SetTabOn(index);
  selectingTabIndex = index;
}

bool PanelTabPages::SelectTab(std::string_view key) {
  for (int i = 0; i < std::ssize(tabPages); ++i) {
    if (tabPages[i].define->key != key) continue;
    if (tabPages[i].visible) {
      SelectTab(i);
      return true;
    }
    // The search goes on after a hidden match, so a later visible page with the same key still
    // opens.
    LogError("无法打开隐藏的Tab: {}", key);
  }
  LogError("未找到Panel: {}", key);
  return false;
}

bool PanelTabPages::SelectDefaultTab() {
  if (!defaultPageName.empty()) return SelectTab(defaultPageName);
  NextTab(-1, +1);
  return true;
}

// With no page selected every page is tried; else every page but the selected one.
void PanelTabPages::NextTab(int from, int dir) {
  const int count = static_cast<int>(tabPages.size());
  const int tries = from == -1 ? count : count - 1;
  for (int k = 1; k <= tries; ++k) {
    // The remainder of a negative number is not positive in C++, hence the added count: from 0
    // with dir -1 and 3 pages, -1 becomes 2.
    const int index = ((from + k * dir) % count + count) % count;
    if (tabPages[index].visible) return SelectTab(index);
  }
}

void PanelTabPages::SetPageVisible(std::string_view name, bool visible) {
  const auto found = std::ranges::find_if(
      tabPages, [&](const TabPageStatus& page) { return Contains(page.define->name.Key(), name); });
  // Without a match the index equals the number of pages, which the other overload turns away.
  SetPageVisible(static_cast<int>(found - tabPages.begin()), visible);
}

void PanelTabPages::SetPageVisible(int index, bool visible) {
  if (index < 0 || index >= std::ssize(tabPages)) return;
  // The selection moves on before the page is marked hidden. NextTab leaves out its start, so it
  // does not pick this page again.
  if (!visible && index == selectingTabIndex) NextTab(index, +1);
  tabs->SetTabVisible(*tabPages[index].tab, visible);
  tabPages[index].visible = visible;
}

UIPanel* PanelTabPages::GetOpeningPage() const {
  return selectingTabIndex < 0 ? nullptr : tabPages[selectingTabIndex].panel.Get();
}

ENGINE_DESCRIBE(TabSeparateButton) { type.Base<Component>(); }

void TabSeparateButton::OnSelect() {
  // Calling an empty std::function would throw.
  if (selected) selected(this);
}

ENGINE_DESCRIBE(MenuTabPage) {
  type.Base<Component>();
  ENGINE_FIELDS(firstSelect);
}

}  // namespace game
