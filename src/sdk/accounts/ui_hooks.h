// The points through which the account flows reach whatever windows are installed. The flows raise a hook
// and never address a window; the accounts facade plugs the built-in loading window, dialog and message into
// the first hooks, and the account windows plug themselves into the rest while they exist. A handler that
// throws is logged under the hook's name and goes no further, so a broken window never breaks a sign-in.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/event.h"
#include "engine/reflect/described.h"

namespace engine {
class Button;
class Label;
class Sprite;
class Template;
class Transform;
}  // namespace engine

namespace sdk::accounts {

class CommonUiUtil {
 public:
  ENGINE_NESTED_ENUM(DialogOption, Both = 0, OnlyDisAgreeBtn = 1, OnlyAgreeBtn = 2);

  // A button's label with what it does; an empty label hides the button.
  using LabelledAction = std::pair<std::string, std::function<void()>>;

  static inline engine::Event<engine::Transform*, float, const std::string&> ShowLoadingAction;
  static inline engine::Event<engine::Transform*> HideLoadingAction;
  static inline engine::Event<engine::Transform*, const std::string&, const std::string&,
                              std::function<void()>, std::function<void()>, DialogOption>
      ShowDialogAction;
  static inline engine::Event<engine::Transform*, const std::string&, const std::string&, LabelledAction,
                              LabelledAction>
      ShowNewDialogAction;
  static inline engine::Event<engine::Transform*, const std::string&, float> ShowMsgAction;
  // Seconds until another code may be sent; every window with a send-code button listens.
  static inline engine::Event<float> WaitSmsTextAction;
  static inline engine::Event<const std::string&> OpenUrlAction;
  static inline engine::Event<std::function<void()>> FocusCheckAction;
  static inline engine::Event<> ApplicationQuit;
  static inline engine::Event<const std::string&> OpenScene;

  static void ShowLoadingWindow(engine::Transform* parent, float destoryTime, const std::string& extra = {});
  static void HideLoadingWindow(engine::Transform* parent);
  static void ShowDialogWindow(engine::Transform* parent, const std::string& title,
                               const std::string& content, std::function<void()> onConfirm,
                               std::function<void()> onCancel, DialogOption option = DialogOption::Both);
  // The labels are dropped: the option alone chooses the buttons.
  static void ShowDialogWindow(engine::Transform* parent, const std::string& title,
                               const std::string& content, LabelledAction confirm, LabelledAction cancel,
                               DialogOption option);
  static void ShowDialogWindow(engine::Transform* parent, const std::string& title,
                               const std::string& content, LabelledAction confirm, LabelledAction cancel);
  static void ShowMsg(engine::Transform* parent, const std::string& text, float seconds);

  static void SetWaitSmsText(float waitSeconds);
  static void OpenUlr(const std::string& url);
  static void AddFocusCheckAction(std::function<void()> action);
  static void OnApplicationQuit();
  static void OnOpenScene(const std::string& sceneName);
};

class CloudSaveUiUtil {
 public:
  static inline engine::Event<const std::string&> AddAccountViewAction;
  static inline engine::Event<std::function<void()>> OpenBindPhoneViewAction;
  static inline engine::Event<> HideBindPhoneViewAction;
  static inline engine::Event<const std::string&> SetRegisteViewAccountAction;
  static inline engine::Event<> OpenLoginViewAction;
  static inline engine::Event<> PasswordDiffAction;
  static inline engine::Event<engine::Label*, const std::string&> AddLocalizeAction;

  static void OnAddAccountViewAction(const std::string& account);
  static void OnOpenBindPhoneViewAction(std::function<void()> callback);
  static void OnSetRegisteViewAccountAction(const std::string& account);
  static void OnOpenLoginViewAction();
  static void OnPasswordDiffAction();
  // Binds the label to the term so that it follows the language. The only hook whose errors reach the caller.
  static void AddLocalize(engine::Label* label, const std::string& term);

  // Locks the send-code button and counts the seconds down on a label (the button's own when none is
  // given), on the shared runner, so that the count goes on while the window is hidden. It ends quietly
  // when the button goes; a destroyed label is skipped.
  static void ShowIntervalBtnText(float seconds, engine::Button* button,
                                  engine::Label* intervalText = nullptr,
                                  const engine::Sprite* showSprite = nullptr,
                                  const engine::Sprite* hideSprite = nullptr);
};

// Where the account windows get their templates from; tests may put another provider in.
class IResources {
 public:
  virtual ~IResources() = default;
  // None when the path holds nothing of that kind.
  virtual const engine::Template* LoadTemplate(std::string_view path) = 0;
};

// The packaged content's templates, by their path without the ending.
class ConcreteResources final : public IResources {
 public:
  const engine::Template* LoadTemplate(std::string_view path) override;
};

class ResourcesHelper {
 public:
  static ResourcesHelper& Instance();
  void Inject(std::shared_ptr<IResources> resources) { _resources = std::move(resources); }
  // Built-in templates until another provider is injected.
  const engine::Template* Load(std::string_view path);

 private:
  std::shared_ptr<IResources> _resources;
};

}  // namespace sdk::accounts
