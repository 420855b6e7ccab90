#include "game/ui/menus/panel_start.h"

#include "engine/reflect/type.h"
#include "game/flow/game.h"
#include "game/foundation/common_functions.h"
#include "game/input/input_controller.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menus/guidance/guidance_manager.h"
#include "game/ui/menus/menu_parts.h"
#include "game/ui/menus/panel_unlock_talents.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/widgets/menu_tab.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// The screen fades for a moment before the scene changes, and nothing else may be started meanwhile.
void Leave(void (*play)()) {
  UIController::Instance()->ShowBlockMask(0);
  play();
}

}  // namespace

ENGINE_DESCRIBE(MenuPanel) { type.Base<UIPanel>(); }

void MenuPanel::OnVisible(bool isOpen) {
  UIPanel::OnVisible(isOpen);
  if (OnValid) OnValid();
}

ENGINE_DESCRIBE(PanelStart) {
  type.Base<MenuPanel>();
  ENGINE_FIELDS(continueButton, newRunButton, talentsButton, runesButton, guideButton, othersButton,
                optionsButton, quitButton, talentsBadge, runesBadge, serviceEntries, signOutButton);
}

void PanelStart::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("start");
  layer.ManualShowHint = true;
  const auto bind = [&](Button* button, UIAction action) { layer.BindElement(button, action.LConfirm()); };
  bind(continueButton, [] { Leave(Game::PlaySavedGame); });
  bind(newRunButton, [this] { StartNewRun(); });
  bind(talentsButton, UIAction::OpenPanel(PanelType::UnlockTalents));
  bind(runesButton, UIAction::OpenPanel(PanelType::Rune));
  bind(guideButton, UIAction::OpenPanel(PanelType::GuideBook));
  bind(othersButton, UIAction::OpenPanel(PanelType::MenuOthers));
  bind(optionsButton, UIAction::OpenPanel(PanelType::Options));
  bind(quitButton, [] { Game::QuitWithConfirm(AppQuitType::TitlePanel, MLKey::ui_start_quitAsk); });
  // A phone leaves a game from the system, not from a menu.
  Show(quitButton, !CommonFunctions::IsIOSorAndroid());
  BindServiceEntries(layer);
  layer.onEnter = [this] { Refresh(); };
}

void PanelStart::BindServiceEntries(UINavigationLayer& layer) {
  for (const Ref<MenuNoticeElement>& entry : serviceEntries) {
    if (!entry) continue;
    const bool offered = entry->IsVisible();
    entry->Object().SetActive(offered);
    if (!offered) continue;
    const Ref<MenuNoticeElement> held = entry;
    layer.BindElement(entry->GetComponent<Button>(), UIAction([held] {
                                                       if (held) held->OnClick();
                                                     }).LConfirm());
  }
  // Signing out is for a player who is signed in, which only the online services know of.
  const QVSDKPlatform* online = Game::QVPlatform();
  Show(signOutButton, online && online->HaveLogin);
  if (!online || !signOutButton) return;
  layer.BindElement(signOutButton.Get(), UIAction([] {
                                           if (QVSDKPlatform* platform = Game::QVPlatform())
                                             platform->ConfirmLogout();
                                         }).LConfirm());
}

void PanelStart::OnVisible(bool isOpen) {
  MenuPanel::OnVisible(isOpen);
  Refresh();
  // A new announcement opens the notices by itself once: on the account panel before a sign-in, or else here.
  const QVSDKPlatform* online = Game::QVPlatform();
  if (isOpen && online && online->ShouldAutoShowAnnouncements()) toOpenAnnouncements = true;
}

void PanelStart::OnFrame() {
  if (!IsVisible()) return;
  UIController* ui = UIController::Instance();
  // Over the title itself, once its transition has brought it up and nothing covers it.
  if (!ui || ui->CurrentPanel() != this) return;
  // A pad that the game has no profile for is offered its mapping here too, once in a start of the game.
  if (Game::Input().TryShowUnknownGamepadMessage({})) return;
  if (!toOpenAnnouncements) return;
  QVSDKPlatform* online = Game::QVPlatform();
  if (online && !online->MayShowAnnouncementsNow()) return;
  toOpenAnnouncements = false;
  if (!online || !online->ShouldAutoShowAnnouncements()) return;
  online->SetAnnouncementsAutoShown();
  online->OpenAnnouncements();
}

void PanelStart::Refresh() {
  const bool hasSavedRun = UserDataManager::ExistGameSaveData(/*reload=*/false);
  Show(continueButton, hasSavedRun);
  Show(talentsBadge, PanelUnlockTalents::CanUpgradeAny());
  Show(runesBadge, !UserDataManager::UserData().newRuneIds.empty());
  if (MenuNoticeElement* others =
          othersButton ? othersButton->Object().GetComponent<MenuNoticeElement>() : nullptr)
    others->RefreshNotice();
  for (const Ref<MenuNoticeElement>& entry : serviceEntries) {
    if (entry && entry->Object().ActiveSelf()) entry->RefreshNotice();
  }
  BaseLayer().SetDefaultSelection(hasSavedRun ? continueButton.Get() : newRunButton.Get());
  // Up from the top of the column stays there: the nearest control above it would be a corner button such as
  // the sign-out, which a player stepping up through the menu never meant.
  if (continueButton) continueButton->up = Ref<Selectable>(continueButton.Get());
  if (newRunButton) newRunButton->up = Ref<Selectable>(hasSavedRun ? nullptr : newRunButton.Get());
}

void PanelStart::StartNewRun() {
  if (!UserDataManager::ExistGameSaveData(/*reload=*/false)) return ChooseHeroes();
  UIController::Instance()->ShowConfirmDialogML(MLKey::ui_start_abandonAsk,
                                                UIController::Callback([this] { ChooseHeroes(); }));
}

void PanelStart::ChooseHeroes() {
  if (GuidanceManager::Instance()->IsFinished()) return OnOpenMenuSelect();
  PanelConfirmCmdOnly* question =
      UIController::Instance()->ShowConfirmDialogMultipleButtonsML(MLKey::ui_start_tutorialAsk);
  question->AddButton(MLKey::ctrl_skip, InputCmd::Action2, [this, question] {
    question->Close(false);
    GuidanceManager::Instance()->SetFinished();
    OnOpenMenuSelect();
  });
  question->AddButton(MLKey::ui_start_tutorial, InputCmd::Confirm, [question] {
    question->Close(true);
    Leave(Game::PlayGuidance);
  });
}

}  // namespace game
