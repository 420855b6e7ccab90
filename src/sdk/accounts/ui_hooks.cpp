#include "sdk/accounts/ui_hooks.h"

#include <exception>

#include "engine/assets/assets.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "sdk/accounts/regex_util.h"

namespace sdk::accounts {
namespace {

// Calls every handler; one that throws is logged under the hook's name and the raise goes on to its end.
template <class... Args, class... Given>
void Raise(const engine::Event<Args...>& hook, std::string_view name, Given&&... args) {
  try {
    hook(std::forward<Given>(args)...);
  } catch (const std::exception& error) {
    engine::LogError("{} Get Err:{}", name, error.what());
  }
}

// Runs routines that must outlive the window that started them, such as a send button's countdown while
// its window is hidden. Kept across scene loads.
class SharedRoutineRunner final : public engine::Component {
  ENGINE_CLASS(SharedRoutineRunner)

  static SharedRoutineRunner& Instance() {
    static engine::Ref<SharedRoutineRunner> runner;
    if (!runner) {
      engine::SceneObject& object = engine::SceneObject::Create("AccountsRoutineRunner");
      engine::Scenes::KeepAcrossLoads(object);
      runner = engine::Ref<SharedRoutineRunner>(&object.AddComponent<SharedRoutineRunner>());
    }
    return *runner;
  }
};

ENGINE_DESCRIBE(SharedRoutineRunner) { type.Base<engine::Component>(); }

int WholeSeconds(float seconds) { return static_cast<int>(seconds); }

std::string CountdownText(float remaining) {
  const std::string format = RegexUtil::Terms("cloudsave/reget_sms", "({0})秒后重新获取");
  return engine::FormatText(format, WholeSeconds(remaining) + 1);
}

engine::Routine CountDown(float seconds, engine::Ref<engine::Button> button, engine::Ref<engine::Label> label,
                          bool ownLabel, const engine::Sprite* showSprite) {
  float remaining = seconds;
  while (remaining > 0) {
    const int before = WholeSeconds(remaining);
    // Real time: a paused game does not hold up the next code.
    remaining -= engine::Clock::UnscaledDeltaTime();
    // A whole start value shows at once; a fractional one waits for the next whole second.
    if (before - WholeSeconds(remaining) >= 1 && label) label->SetText(CountdownText(remaining));
    co_await engine::NextFrame{};
    if (!button) co_return;
  }
  if (showSprite) {
    if (auto* image = button->TargetImage()) image->sprite = engine::AssetRef<engine::Sprite>(showSprite);
  }
  button->interactable = true;
  if (!label) co_return;
  if (ownLabel) {
    label->SetText(engine::FormatText(RegexUtil::Terms("cloudsave/send_sms", "获取验证码"),
                                      WholeSeconds(remaining) + 1));
  } else {
    label->Object().SetActive(false);
  }
}

}  // namespace

void CommonUiUtil::ShowLoadingWindow(engine::Transform* parent, float destoryTime, const std::string& extra) {
  Raise(ShowLoadingAction, "ShowLoadingWindow", parent, destoryTime, extra);
}

void CommonUiUtil::HideLoadingWindow(engine::Transform* parent) {
  Raise(HideLoadingAction, "HideLoadingWindow", parent);
}

void CommonUiUtil::ShowDialogWindow(engine::Transform* parent, const std::string& title,
                                    const std::string& content, std::function<void()> onConfirm,
                                    std::function<void()> onCancel, DialogOption option) {
  Raise(ShowDialogAction, "ShowDialogAction", parent, title, content, std::move(onConfirm),
        std::move(onCancel), option);
}

void CommonUiUtil::ShowDialogWindow(engine::Transform* parent, const std::string& title,
                                    const std::string& content, LabelledAction confirm, LabelledAction cancel,
                                    DialogOption option) {
  Raise(ShowDialogAction, "ShowDialogAction", parent, title, content, std::move(confirm.second),
        std::move(cancel.second), option);
}

void CommonUiUtil::ShowDialogWindow(engine::Transform* parent, const std::string& title,
                                    const std::string& content, LabelledAction confirm,
                                    LabelledAction cancel) {
  Raise(ShowNewDialogAction, "ShowNewDialogWindow", parent, title, content, std::move(confirm),
        std::move(cancel));
}

void CommonUiUtil::ShowMsg(engine::Transform* parent, const std::string& text, float seconds) {
  Raise(ShowMsgAction, "ShowMsg", parent, text, seconds);
}

void CommonUiUtil::SetWaitSmsText(float waitSeconds) {
  Raise(WaitSmsTextAction, "SetWaitSmsText", waitSeconds);
}
void CommonUiUtil::OpenUlr(const std::string& url) { Raise(OpenUrlAction, "OpenUlr", url); }
void CommonUiUtil::AddFocusCheckAction(std::function<void()> action) {
  Raise(FocusCheckAction, "AddFocusCheckAction", std::move(action));
}
void CommonUiUtil::OnApplicationQuit() { Raise(ApplicationQuit, "ApplicationQuit"); }
void CommonUiUtil::OnOpenScene(const std::string& sceneName) { Raise(OpenScene, "OpenScene", sceneName); }

void CloudSaveUiUtil::OnAddAccountViewAction(const std::string& account) {
  Raise(AddAccountViewAction, "AddAccountViewAction", account);
}
void CloudSaveUiUtil::OnOpenBindPhoneViewAction(std::function<void()> callback) {
  Raise(OpenBindPhoneViewAction, "OpenBindPhoneViewAction", std::move(callback));
}
void CloudSaveUiUtil::OnSetRegisteViewAccountAction(const std::string& account) {
  Raise(SetRegisteViewAccountAction, "SetRegisteViewAccountAction", account);
}
void CloudSaveUiUtil::OnOpenLoginViewAction() { Raise(OpenLoginViewAction, "OpenLoginViewAction"); }
void CloudSaveUiUtil::OnPasswordDiffAction() { Raise(PasswordDiffAction, "PasswordDiffAction"); }
void CloudSaveUiUtil::AddLocalize(engine::Label* label, const std::string& term) {
  AddLocalizeAction(label, term);
}

void CloudSaveUiUtil::ShowIntervalBtnText(float seconds, engine::Button* button, engine::Label* intervalText,
                                          const engine::Sprite* showSprite,
                                          const engine::Sprite* hideSprite) {
  if (!button) return;
  if (hideSprite) {
    if (auto* image = button->TargetImage()) image->sprite = engine::AssetRef<engine::Sprite>(hideSprite);
  }
  button->interactable = false;
  engine::Label* label = intervalText ? intervalText : button->GetComponentInChildren<engine::Label>(true);
  if (label) label->Object().SetActive(true);
  SharedRoutineRunner::Instance().StartRoutine(CountDown(seconds, engine::Ref<engine::Button>(button),
                                                         engine::Ref<engine::Label>(label), !intervalText,
                                                         showSprite));
}

const engine::Template* ConcreteResources::LoadTemplate(std::string_view path) {
  if (!engine::Assets::Exists(std::string(path) + ".prefab")) return nullptr;
  return engine::Assets::Load<engine::Template>(std::string(path) + ".prefab");
}

ResourcesHelper& ResourcesHelper::Instance() {
  static ResourcesHelper helper;
  return helper;
}

const engine::Template* ResourcesHelper::Load(std::string_view path) {
  if (!_resources) _resources = std::make_shared<ConcreteResources>();
  return _resources->LoadTemplate(path);
}

}  // namespace sdk::accounts
