// The account flows never address a window: they raise these static hooks, and whatever UI is installed
// answers. CommonUiUtil carries loading windows, dialogs, short messages, the code countdown, opening an
// address, focus checks, quitting and opening a scene; CloudSaveUiUtil switches and fills the account
// windows, localizes a label and runs the re-send countdown on a send-code button. A hook without a handler
// does nothing; a handler that throws is logged as "<name> Get Err:" and never stops the flow (AddLocalize
// alone lets it through).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/reflect/described.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/observable.h"
#include "sdk/transport/core/result.h"
#include "sdk/transport/core/singleton.h"

namespace engine {
class Asset;
class Button;
class Label;
class Sprite;
class Template;
class Transform;
}  // namespace engine

namespace sdk::accounts {

// The object under which a loading window, dialog or message appears; empty for none. Kept as a Ref, since
// the flows hold it across their waits.
using UiParent = engine::Ref<engine::Transform>;
// A dialog button's label with what it does; an empty label hides the button.
using LabelledAction = std::pair<std::string, std::function<void()>>;

class CommonUiUtil {
 public:
  ENGINE_NESTED_ENUM(DialogOption, Both = 0, OnlyDisAgreeBtn = 1, OnlyAgreeBtn = 2);
  using LabelledAction = accounts::LabelledAction;

  static inline engine::Event<UiParent, float, const std::string&> ShowLoadingAction;
  static inline engine::Event<UiParent> HideLoadingAction;
  static inline engine::Event<UiParent, const std::string&, const std::string&, std::function<void()>,
                              std::function<void()>, DialogOption>
      ShowDialogAction;
  static inline engine::Event<UiParent, const std::string&, const std::string&, LabelledAction,
                              LabelledAction>
      ShowNewDialogAction;
  static inline engine::Event<UiParent, const std::string&, float> ShowMsgAction;
  static inline engine::Event<float> WaitSmsTextAction;
  static inline engine::Event<const std::string&> OpenUrlAction;
  static inline engine::Event<std::function<void()>> FocusCheckAction;
  static inline engine::Event<> ApplicationQuit;
  static inline engine::Event<const std::string&> OpenScene;

  // `destoryTime`: the window closes by itself after that many seconds unless it is hidden first.
  static void ShowLoadingWindow(UiParent parent, float destoryTime, const std::string& extra = {});
  static void HideLoadingWindow(UiParent parent);
  static void ShowDialogWindow(UiParent parent, const std::string& title, const std::string& content,
                               std::function<void()> confirm, std::function<void()> cancel,
                               DialogOption option = DialogOption::Both);
  // Through the action hook; the labels are dropped.
  static void ShowDialogWindow(UiParent parent, const std::string& title, const std::string& content,
                               LabelledAction confirm, LabelledAction cancel, DialogOption option);
  // Through the labelled hook.
  static void ShowDialogWindow(UiParent parent, const std::string& title, const std::string& content,
                               LabelledAction confirm, LabelledAction cancel);
  static void ShowMsg(UiParent parent, const std::string& text, float seconds);

  static void SetWaitSmsText(float waitSeconds);
  static void OpenUlr(const std::string& url);
  static void AddFocusCheckAction(std::function<void()> action);
  static void OnApplicationQuit();
  static void OnOpenScene(const std::string& sceneName);

  // Forgets every handler (tests).
  static void Clear();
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
  // The bind-phone window runs the callback when it finishes.
  static void OnOpenBindPhoneViewAction(std::function<void()> callback);
  static void OnSetRegisteViewAccountAction(const std::string& account);
  static void OnOpenLoginViewAction();
  static void OnPasswordDiffAction();
  static void AddLocalize(engine::Label* text, const std::string& term);

  // Counts a send-code button down from `seconds` on the shared routine runner: the button stays disabled,
  // its label (`intervalText`, or the button's own) shows the seconds left, and at zero the button comes
  // back. Ends early, touching nothing more, once the button is gone.
  static void ShowIntervalBtnText(float seconds, engine::Ref<engine::Button> button,
                                  engine::Ref<engine::Label> intervalText = nullptr,
                                  const engine::Sprite* showSprite = nullptr,
                                  const engine::Sprite* hideSprite = nullptr);

  static void Clear();
};

template <class>
struct ObservableValue;
template <class T>
struct ObservableValue<Observable<T>> {
  using type = T;
};

// Combinators over a single-value stream of results. AndThen and OrElse call their selector only on their own
// side; the other side passes through with its value.
struct ObservableResultExtension {
  template <class T, class TE, class Selector>
  static auto AndThen(Observable<Result<T, TE>> source, Selector selector) {
    using Next = std::invoke_result_t<Selector, const T&>;  // Observable<Result<TR, TE>>
    using R = typename ObservableValue<Next>::type;
    return Next::Defer([source, selector] { return AndThenOnce<R, T, TE, Selector>(source, selector); });
  }
  template <class T, class TE, class Selector>
  static auto Map(Observable<Result<T, TE>> source, Selector selector) {
    using TR = std::invoke_result_t<Selector, const T&>;
    return Observable<Result<TR, TE>>::Defer(
        [source, selector] { return MapOnce<TR, T, TE, Selector>(source, selector); });
  }
  template <class T, class TE, class Selector>
  static auto OrElse(Observable<Result<T, TE>> source, Selector selector) {
    using Next = std::invoke_result_t<Selector, const TE&>;  // Observable<Result<T, TR>>
    using R = typename ObservableValue<Next>::type;
    return Next::Defer([source, selector] { return OrElseOnce<R, T, TE, Selector>(source, selector); });
  }
  template <class T, class TE, class Selector>
  static auto MapErr(Observable<Result<T, TE>> source, Selector selector) {
    using TR = std::invoke_result_t<Selector, const TE&>;
    return Observable<Result<T, TR>>::Defer(
        [source, selector] { return MapErrOnce<TR, T, TE, Selector>(source, selector); });
  }

 private:
  template <class R, class T, class TE, class Selector>
  static Task<R> AndThenOnce(Observable<Result<T, TE>> source, Selector selector) {
    Result<T, TE> result = co_await source.Subscribe();
    if (!result.IsOk()) co_return R::Err(result.Error);
    co_return co_await selector(result.Data).Subscribe();
  }
  template <class TR, class T, class TE, class Selector>
  static Task<Result<TR, TE>> MapOnce(Observable<Result<T, TE>> source, Selector selector) {
    Result<T, TE> result = co_await source.Subscribe();
    if (!result.IsOk()) co_return Result<TR, TE>::Err(result.Error);
    co_return Result<TR, TE>::Ok(selector(result.Data));
  }
  template <class R, class T, class TE, class Selector>
  static Task<R> OrElseOnce(Observable<Result<T, TE>> source, Selector selector) {
    Result<T, TE> result = co_await source.Subscribe();
    if (result.IsOk()) co_return R::Ok(result.Data);
    co_return co_await selector(result.Error).Subscribe();
  }
  template <class TR, class T, class TE, class Selector>
  static Task<Result<T, TR>> MapErrOnce(Observable<Result<T, TE>> source, Selector selector) {
    Result<T, TE> result = co_await source.Subscribe();
    // A result here is a value and is never missing, so every mapped one is logged as present.
    Result<T, TR> mapped =
        result.IsOk() ? Result<T, TR>::Ok(result.Data) : Result<T, TR>::Err(selector(result.Error));
    LogHelper::Instance().Log("MapErr: result is null? False");
    co_return mapped;
  }
};

// The facade's sign-in inside a loading window: shown under `parent` for at most 15 s when the stream is
// subscribed, hidden when it yields; neither when `disabled`.
template <class T>
Task<T> WithLoadingWindowOnce(Observable<T> source, UiParent parent, bool disabled) {
  if (!disabled) CommonUiUtil::ShowLoadingWindow(parent, 15, "");
  T value = co_await source.Subscribe();
  if (!disabled) CommonUiUtil::HideLoadingWindow(parent);
  co_return value;
}
template <class T>
Observable<T> WithLoadingWindow(Observable<T> source, UiParent parent, bool disabled) {
  return Observable<T>::Defer(
      [source, parent, disabled] { return WithLoadingWindowOnce(source, parent, disabled); });
}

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

class ResourcesHelper : public Singleton<ResourcesHelper> {
 public:
  void Inject(std::shared_ptr<IResources> resources) { _resources = std::move(resources); }
  // Built-in templates until another provider is injected.
  const engine::Template* Load(std::string_view path);

 private:
  friend class Singleton<ResourcesHelper>;
  ResourcesHelper() = default;
  std::shared_ptr<IResources> _resources;
};

}  // namespace sdk::accounts
