/*
 * Drives three menu panels: the update notes, the credits and a sub-menu of further entries. The
 * notes are rebuilt by Present at each opening and each switch between brief and full, measured
 * against the version last seen in the save; closing moves that version to the newest, which
 * affects the next opening. The sub-menu binds its usable entries once in OnInit and refreshes
 * their notices whenever its layer is entered or returned to.
 */
#include "game/services/screens/panel_change_log.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/settings/change_log.h"
#include "game/flow/game.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "game/ui/widgets/menu_tab.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr int kVertical = 1;
constexpr float kTop = 1;
constexpr float kCreditsScrollSpeed = 1;

}  // namespace

ENGINE_DESCRIBE(PanelChangeLog) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(scrollRect, text, minScrollSpeed, maxScrollSpeed, scrollSpeedRatio);
}

ENGINE_DESCRIBE(PanelCredits) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(scrollRect);
}

ENGINE_DESCRIBE(PanelMenuOthers) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(buttonRoot);
}

void PanelChangeLog::Show() {
  if (UIController* ui = UIController::Instance()) {
    if (UIPanel* panel = ui->GetPanel(PanelType::ChangeLog)) panel->Push();
  }
}

void PanelChangeLog::OnInit() {
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer("change log");
  layer.ManualShowHint = true;
  layer.BindExitLayerCmd(InputCmd::Cancel);
}

void PanelChangeLog::OnOpen() {
  UIPanel::OnOpen();
  const ChangeLogData* notes = DataManager::Instance().GetChangeLogData();
  // A default Version stands for never having looked. With 1.4 as the newest, a seen 1.2 leaves
  // the mode as it is, while 1.4 switches to the full notes.
  const Version seen = UserDataManager::UserData().lastVisitedUpdatedVersion;
  // Someone who never looked, or has seen the newest notes already, gets them all.
  if (seen == Version() || (notes && !(seen < notes->GetLatestVersion()))) isBriefMode = false;
  Present();
}

void PanelChangeLog::Present() {
  const ChangeLogData* notes = DataManager::Instance().GetChangeLogData();
  const MultiLanguage* languages = MultiLanguage::ExistingInstance();
  if (text && notes && languages && languages->CurrentLanguage()) {
    text->SetText(notes->GetText(*languages->CurrentLanguage(),
                                 UserDataManager::UserData().lastVisitedUpdatedVersion, isBriefMode));
  }
  UINavigationLayer& layer = BaseLayer();
  if (scrollRect) {
    // Measured after the text is set, because the scroll speed depends on the new height.
    const float height = text ? text->PreferredHeight() : 0;
    // The longer the text, the slower the bar, which evens out the pace of reading: a ratio of
    // 1000 over a height of 2000 gives 0.5, before the limits apply. A height of zero takes the
    // maximum instead of dividing by it.
    const float speed =
        height > 0 ? Clamp(scrollSpeedRatio / height, minScrollSpeed, maxScrollSpeed) : maxScrollSpeed;
    layer.BindScrollBar(scrollRect->verticalBar.Get(), speed);
    // Each rebuild starts again from the top, since the old position means nothing in a text of
    // another length.
    scrollRect->SetNormalizedPosition(kVertical, kTop);
  }
  // Present runs many times in one opening, so the command is rebound rather than added. Its
  // description names the mode that a press leads to, not the current one.
  layer.RebindCmd(InputCmd::Action1, UIAction([this] { ChangeLayoutMode(); }));
  layer.RebindCmdDesc(InputCmd::Action1,
                      isBriefMode ? MLKey::ui_changeLog_showAll : MLKey::ui_changeLog_showBrief);
}

void PanelChangeLog::ChangeLayoutMode() {
  isBriefMode = !isBriefMode;
  Present();
}

void PanelChangeLog::OnClose() {
  UIPanel::OnClose();
  // Closing marks the notes as seen, read or not.
  if (const ChangeLogData* notes = DataManager::Instance().GetChangeLogData()) {
    // From now on the seen version equals the newest, so opening the same notes again shows them
    // in full.
    UserDataManager::UserData().lastVisitedUpdatedVersion = notes->GetLatestVersion();
    UserDataManager::SaveUserData();
  }
}

void PanelCredits::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("credits");
  layer.InheritLowerLayerCmd = true;
  layer.ManualShowHint = true;
  layer.BindExitLayerCmd(InputCmd::Cancel, MLKey::ctrl_return);
  if (scrollRect) layer.BindScrollBar(scrollRect->verticalBar.Get(), kCreditsScrollSpeed);
}

void PanelMenuOthers::OnInit() {
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer(Name());
  layer.ManualShowHint = true;
  layer.ShowAutoSelectInMouseMode = false;
  layer.BindExitLayerCmd(InputCmd::Cancel);
  if (exitButton) layer.BindVirtualElement(exitButton.Get(), [this] { Pop(); });
  if (buttonRoot) {
    for (Transform* child : buttonRoot->Children()) {
      if (!child->Object().IsActive()) continue;
      auto* entry = child->Object().GetComponent<MenuNoticeElement>();
      if (!entry) continue;
      // Tested before the button is looked up, so an entry that is not visible is hidden even if
      // it has no button. Only entries that pass both tests are bound and kept for RefreshNotice.
      if (!entry->IsVisible()) {
        child->Object().SetActive(false);
        continue;
      }
      auto* button = child->Object().GetComponent<Button>();
      if (!button) continue;
      layer.BindElement(button, UIAction([element = Ref<MenuNoticeElement>(entry)] {
                          if (element) element->OnClick();
                        }));
      elements.emplace_back(entry);
    }
  }
  layer.onEnter = [this] { RefreshNotice(); };
  layer.onReturn = [this] {
    // The default back action is run by hand first; the notices follow, as they may have changed
    // while another layer was on top.
    BaseLayer().DefaultBackAction();
    RefreshNotice();
  };
}

void PanelMenuOthers::RefreshNotice() {
  for (MenuNoticeElement* entry : elements) {
    if (entry) entry->RefreshNotice();
  }
}

}  // namespace game
