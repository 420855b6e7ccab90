/*
 * Hands the account flows' requests to whatever handlers sit on the static hooks, and does one
 * piece of UI work itself: the countdown on a send-code button. The raising methods go through
 * RaiseCaught with a log text naming the hook, AddLocalize excepted, so a failing handler does not
 * unwind into a sign-in flow. The countdown is a routine on a single runner object that is created
 * on first use. Window templates come from a replaceable provider, which starts out as the
 * packaged content.
 */
#include "sdk/accounts/common_ui_util.h"

#include <fmt/format.h>

#include "engine/assets/asset.h"
#include "engine/assets/assets.h"
#include "engine/core/clock.h"
#include "engine/core/routine.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "sdk/accounts/password_auth_service.h"
#include "sdk/accounts/raise_caught.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::accounts {

// Runs the account package's routines on an object that outlives scene loads and the windows that started
// them, so a countdown goes on while its window is hidden.
class AccountRoutineRunner final : public engine::Component {
  ENGINE_CLASS(AccountRoutineRunner)

 public:
  static AccountRoutineRunner& Instance();
};

ENGINE_DESCRIBE(AccountRoutineRunner) { type.Base<Component>(); }

// The static reference does not keep the runner alive. If the object has been destroyed, the
// reference tests as empty and the next call builds a new runner, so callers should ask for it
// each time instead of storing it.
AccountRoutineRunner& AccountRoutineRunner::Instance() {
  static engine::Ref<AccountRoutineRunner> runner;
  if (!runner) {
    engine::SceneObject& object = engine::SceneObject::Create("AccountRoutineRunner");
    engine::Scenes::KeepAcrossLoads(object);
    runner = &object.AddComponent<AccountRoutineRunner>();
  }
  return *runner;
}

namespace {

// Plain search and replace, so other braces in a translated text do no harm. Only the first "{0}"
// is filled: "({0})" with 59 gives "(59)". A text without the placeholder comes back unchanged.
std::string WithSeconds(std::string text, int seconds) {
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
  return text;
}

// Without a sprite, or on a button that has no Image, the button keeps its present look, which is
// why callers may leave both sprites out.
void ShowSprite(engine::Button& button, const engine::Sprite* sprite) {
  if (!sprite) return;
  if (auto* image = button.GetComponent<engine::Image>())
    image->sprite = engine::AssetRef<engine::Sprite>(sprite);
}

// The button is tested each time the routine resumes, before anything is touched: the window may have been
// destroyed in between. A label that is missing or gone is skipped.
engine::Routine Countdown(float seconds, engine::Ref<engine::Button> button, engine::Ref<engine::Label> label,
                          bool ownLabel, const engine::Sprite* showSprite, const engine::Sprite* hideSprite) {
  // The reference can already be empty when the routine first runs.
  if (!button) co_return;
  ShowSprite(*button, hideSprite);
  button->interactable = false;
  if (label) label->Object().SetActive(true);
  float remaining = seconds;
  // With zero or negative seconds the loop is skipped and the button is enabled again in the same
  // run.
  while (remaining > 0) {
    const float before = remaining;
    // Unscaled time keeps the wait in real seconds when the game is paused or slowed.
    remaining -= engine::Clock::UnscaledDeltaTime();
    // The text is rewritten only when the whole-second part drops, not on each frame. Starting at
    // 60 with frames of 0.02 s, the first pass goes from 60 to 59.98, the difference is 1 and the
    // label shows 59 + 1 = 60 at once. The next change comes when 59 is passed, and shows 59. From
    // 60.5 the first text waits until the value falls below 60.
    if (static_cast<int>(before) - static_cast<int>(remaining) >= 1 && label) {
      label->SetText(WithSeconds(AccountText("cloudsave/reget_sms", "({0})秒后重新获取"),
                                 static_cast<int>(remaining) + 1));
    }
    co_await engine::NextFrame{};
    if (!button) co_return;
  }
  ShowSprite(*button, showSprite);
  // This undoes the disabling above. The early returns skip it only when there is no button left
  // to enable.
  button->interactable = true;
  if (!label) co_return;
  // The button's own label has to go back to its send caption, while a separate countdown label is
  // only needed during the wait and is hidden again.
  if (ownLabel) {
    label->SetText(
        WithSeconds(AccountText("cloudsave/send_sms", "获取验证码"), static_cast<int>(remaining) + 1));
  } else {
    label->Object().SetActive(false);
  }
}

}  // namespace

// Nothing here measures the time; destoryTime is only passed on, and closing the window is up to
// the handler.
void CommonUiUtil::ShowLoadingWindow(UiParent parent, float destoryTime, const std::string& extra) {
  RaiseCaught(ShowLoadingAction, "ShowLoadingWindow Get Err:{0}", parent, destoryTime, extra);
}

void CommonUiUtil::HideLoadingWindow(UiParent parent) {
  RaiseCaught(HideLoadingAction, "HideLoadingWindow Get Err:{0}", parent);
}

// Either callback may be empty and is passed on unchecked. A handler has to test it first, since
// calling an empty std::function throws.
void CommonUiUtil::ShowDialogWindow(UiParent parent, const std::string& title, const std::string& content,
                                    std::function<void()> confirm, std::function<void()> cancel,
                                    DialogOption option) {
  RaiseCaught(ShowDialogAction, "ShowDialogAction Get Err:{0}", parent, title, content, confirm, cancel,
              option);
}

// Giving an option selects this overload and so the hook without labels; the same call without the
// option raises ShowNewDialogAction. A UI that handles just one of the two hooks shows only that
// kind of dialog.
void CommonUiUtil::ShowDialogWindow(UiParent parent, const std::string& title, const std::string& content,
                                    LabelledAction confirm, LabelledAction cancel, DialogOption option) {
  ShowDialogWindow(parent, title, content, std::move(confirm.second), std::move(cancel.second), option);
}

void CommonUiUtil::ShowDialogWindow(UiParent parent, const std::string& title, const std::string& content,
                                    LabelledAction confirm, LabelledAction cancel) {
  RaiseCaught(ShowNewDialogAction, "ShowNewDialogWindow Get Err:{0}", parent, title, content, confirm,
              cancel);
}

void CommonUiUtil::ShowMsg(UiParent parent, const std::string& text, float seconds) {
  RaiseCaught(ShowMsgAction, "ShowMsg Get Err:{0}", parent, text, seconds);
}

// Announces the wait through a hook and touches no button; ShowIntervalBtnText is the one that
// drives a button directly.
void CommonUiUtil::SetWaitSmsText(float waitSeconds) {
  RaiseCaught(WaitSmsTextAction, "SetWaitSmsText Get Err:{0}", waitSeconds);
}

void CommonUiUtil::OpenUlr(const std::string& url) { RaiseCaught(OpenUrlAction, "OpenUlr Get Err:{0}", url); }

void CommonUiUtil::AddFocusCheckAction(std::function<void()> action) {
  RaiseCaught(FocusCheckAction, "AddFocusCheckAction Get Err:{0}", action);
}

void CommonUiUtil::OnApplicationQuit() { RaiseCaught(ApplicationQuit, "ApplicationQuit Get Err:{0}"); }

void CommonUiUtil::OnOpenScene(const std::string& sceneName) {
  RaiseCaught(OpenScene, "OpenScene Get Err:{0}", sceneName);
}

// The hooks are static and keep their handlers until the program ends, so a hook added to the
// class has to be cleared here too.
void CommonUiUtil::Clear() {
  ShowLoadingAction.Clear();
  HideLoadingAction.Clear();
  ShowDialogAction.Clear();
  ShowNewDialogAction.Clear();
  ShowMsgAction.Clear();
  WaitSmsTextAction.Clear();
  OpenUrlAction.Clear();
  FocusCheckAction.Clear();
  ApplicationQuit.Clear();
  OpenScene.Clear();
}

void CloudSaveUiUtil::OnAddAccountViewAction(const std::string& account) {
  RaiseCaught(AddAccountViewAction, "AddAccountViewAction Get Err:{0}", account);
}

// The callback is only handed over. With no handler installed it never runs, so a flow must not
// rely on it to continue.
void CloudSaveUiUtil::OnOpenBindPhoneViewAction(std::function<void()> callback) {
  RaiseCaught(OpenBindPhoneViewAction, "OpenBindPhoneViewAction Get Err:{0}", callback);
}

void CloudSaveUiUtil::OnSetRegisteViewAccountAction(const std::string& account) {
  RaiseCaught(SetRegisteViewAccountAction, "SetRegisteViewAccountAction Get Err:{0}", account);
}

void CloudSaveUiUtil::OnOpenLoginViewAction() {
  RaiseCaught(OpenLoginViewAction, "OpenLoginViewAction Get Err:{0}");
}

void CloudSaveUiUtil::OnPasswordDiffAction() {
  RaiseCaught(PasswordDiffAction, "PasswordDiffAction Get Err:{0}");
}

void CloudSaveUiUtil::AddLocalize(engine::Label* text, const std::string& term) {
  AddLocalizeAction(text, term);
}

// Returns at once; the counting happens later in the routine, which holds references it can test,
// not plain pointers, to the button and label.
void CloudSaveUiUtil::ShowIntervalBtnText(float seconds, engine::Ref<engine::Button> button,
                                          engine::Ref<engine::Label> intervalText,
                                          const engine::Sprite* showSprite,
                                          const engine::Sprite* hideSprite) {
  if (!button) return;
  // Decided before the label is filled in, because afterwards a given label and the button's own
  // look the same. An intervalText whose label is already gone counts as not given.
  const bool ownLabel = !intervalText;
  engine::Ref<engine::Label> label = intervalText;
  if (ownLabel) label = button->GetComponentInChildren<engine::Label>(true);
  AccountRoutineRunner::Instance().StartRoutine(
      Countdown(seconds, button, label, ownLabel, showSprite, hideSprite));
}

void CloudSaveUiUtil::Clear() {
  AddAccountViewAction.Clear();
  OpenBindPhoneViewAction.Clear();
  HideBindPhoneViewAction.Clear();
  SetRegisteViewAccountAction.Clear();
  OpenLoginViewAction.Clear();
  PasswordDiffAction.Clear();
  AddLocalizeAction.Clear();
}

// Templates are packaged under their path with the ".prefab" ending, which the windows' paths leave out.
const engine::Template* ConcreteResources::LoadTemplate(std::string_view path) {
  std::string address(path);
  // Both "a/b" and "a/b.prefab" lead to "a/b.prefab". The test is case-sensitive.
  if (!address.ends_with(".prefab")) address += ".prefab";
  if (!engine::Assets::Exists(address)) return nullptr;
  try {
    // An asset of another kind makes the cast yield null, so a missing, broken or wrong asset all
    // look the same to the caller, who has to check for null.
    return dynamic_cast<const engine::Template*>(engine::Assets::LoadAny(address));
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The provider is created on the first load and then kept. Injecting a null provider brings the
// packaged one back on the next call.
const engine::Template* ResourcesHelper::Load(std::string_view path) {
  if (!_resources) _resources = std::make_shared<ConcreteResources>();
  return _resources->LoadTemplate(path);
}

}  // namespace sdk::accounts
