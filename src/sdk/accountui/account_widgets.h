// The small parts of the account windows: the two-button dialog, the message that slides in and out, the
// loading window that closes itself, a confirm panel whose agree button waits for a countdown, the hold
// detector of the info buttons, a sprite cycle, a show-or-hide switch for password fields, and the text
// field operations that the windows share.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "engine/text/text_layout.h"
#include "engine/ui/ui_events.h"
#include "sdk/accounts/ui_hooks.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
class Sprite;
class TextField;
class Transform;
}  // namespace engine

namespace sdk::accountui {

using accounts::CommonUiUtil;

class BaseUIView;

// The host's key caps on the account windows: which key or pad button works a control, for the device in
// hand. The game draws its own; without a host the windows show none.
class KeyCaps {
 public:
  // Next: the key that moves the focus right, onto the control.
  enum class Key { None, Confirm, Back, Next };
  // Puts the cap of `key` on the control, first in its row where it lays out a row, or takes it away.
  static inline std::function<void(engine::SceneObject& control, Key key)> Show;
  static void Put(engine::SceneObject* control, Key key);
};

// The dialog of "AccountSdkPrefabs/window_dialog". A click on either button runs its action, when it has
// one, and destroys the dialog. The latest dialog takes the keys and the pad.
class UIWindowDialog final : public engine::Component {
  ENGINE_CLASS(UIWindowDialog)

  static constexpr std::string_view kPath = "AccountSdkPrefabs/window_dialog";
  // Shorter contents are centred, longer ones start at the left.
  static constexpr int kCentredContentLength = 29;

  static UIWindowDialog* ShowDialog(engine::Transform* parent, const std::string& title,
                                    const std::string& content, std::function<void()> onConfirm,
                                    std::function<void()> onCancel, CommonUiUtil::DialogOption option);
  // Each button shows only when its label is not empty.
  static UIWindowDialog* ShowNewDialog(engine::Transform* parent, const std::string& title,
                                       const std::string& content, CommonUiUtil::LabelledAction confirm,
                                       CommonUiUtil::LabelledAction cancel);

  UIWindowDialog& SetTitleImage(const engine::Sprite* sprite, bool shown);
  UIWindowDialog& SetBackground(const engine::Sprite* sprite);
  UIWindowDialog& SetTitleActive(bool shown);
  UIWindowDialog& SetTitleText(const std::string& text, float lineSpacing = 1);
  UIWindowDialog& SetContentText(const std::string& text, float lineSpacing = 1);
  UIWindowDialog& SetContentAnchor(engine::Alignment alignment);
  UIWindowDialog& SetBgWidth(float width);

  void OnClickConfirm();
  void OnClickCancel();
  // A dialog is open somewhere, or closed this frame: the windows beneath leave the keys to it, so that the
  // press which closed it does not act on them too.
  static bool AnyOpen();

  engine::Ref<engine::Image> titleImage, Background;
  engine::Ref<engine::Label> titleText, contentText;
  engine::Ref<engine::Button> AgreeBtn, DisAgreeBtn;
  std::function<void()> onConfirm, onCancel;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  static UIWindowDialog* Open(engine::Transform* parent, const std::string& title, const std::string& content,
                              std::function<void()> confirm, std::function<void()> cancel);
  void Close();
  // The confirming key on the focused button, back on the other when that one backs out, and the key that
  // moves the focus on the confirming one while the other has it.
  void ShowKeyCaps();
  bool closed = false;
  // The control that had the focus as the dialog opened, and the account window it stands in.
  engine::Ref<engine::SceneObject> opener;
  engine::Ref<BaseUIView> openerView;
  KeyCaps::Key agreeCap = KeyCaps::Key::None, disagreeCap = KeyCaps::Key::None;
};

// The message of "AccountSdkPrefabs/temp_message": it slides in from outside the screen, stays, slides back
// and destroys itself. Messages do not queue; a new one is drawn above the others.
class UITempMsg final : public engine::Component {
  ENGINE_CLASS(UITempMsg)

  static constexpr std::string_view kPath = "AccountSdkPrefabs/temp_message";
  static constexpr float kMoveSeconds = 0.25f;
  static constexpr float kStepShare = 0.07f;  // of the distance left, each frame

  static void ShowTmpMsg(engine::Transform* canvas, const std::string& message, float seconds);
  // The height it slides to: 0, or in portrait below the part of the screen above the safe area.
  static float TargetHeight();

  engine::Ref<engine::Label> text;

 private:
  engine::Routine Show(float seconds, float moveSeconds);
  engine::Routine Slide(float target, float moveSeconds);
  float shownY = 0, hiddenY = 0;
  static const engine::Template*& Prefab();
};

// On "AccountSdkPrefabs/ui_loading": destroys its object d_time seconds of game time after being armed;
// a negative delay means never.
class AccountServiceAutoDestroy final : public engine::Component {
  ENGINE_CLASS(AccountServiceAutoDestroy)

  void OnTaken();
  void CancelDestroy();
  bool IsPending() const { return static_cast<bool>(pending); }

  float d_time = 1;

 protected:
  void OnStart() override;

 private:
  engine::Routine DestroyLater(float seconds);
  engine::RoutineHandle pending;
};

class UiUtil {
 public:
  static constexpr std::string_view uiLoadingPath = "AccountSdkPrefabs/ui_loading";
  static constexpr std::string_view kLoadingName = "ui_loading";

  // One loading window per parent: showing again re-arms the one there with the new delay.
  static void ShowLoadingWindow(engine::Transform* parent, float destroyTime);
  static void HideLoadingWindow(engine::Transform* parent);
  static UIWindowDialog* ShowDialogWindow(engine::Transform* parent, const std::string& title,
                                          const std::string& content, std::function<void()> onConfirm,
                                          std::function<void()> onCancel, CommonUiUtil::DialogOption option);
  static UIWindowDialog* ShowDialogWindow(engine::Transform* parent, const std::string& title,
                                          const std::string& content, CommonUiUtil::LabelledAction onConfirm,
                                          CommonUiUtil::LabelledAction onCancel);
  static void SetInputFieldInvisible(engine::TextField* field);
  static void SetInputFieldVisible(engine::TextField* field);
  // Cuts to `length` characters when longer, and always writes the result.
  static void LimitInputFieldLength(engine::TextField* field, const std::string& text, uint8_t length);
  template <class T>
  static T& GetOrAddComponent(engine::SceneObject& object);
};

// A confirm panel whose agree button works only once its countdown has run out.
class DelayConfirm final : public engine::Component {
  ENGINE_CLASS(DelayConfirm)

  void ShowDelayConfirm(const std::string& desc, const std::string& confirmContent,
                        std::function<void()> agreeAction, std::function<void()> disagreeAction,
                        int delaySeconds, const std::string& agreeBtnString,
                        const std::string& disagreeBtnString);
  void OnClickAgree();
  void OnClickDisagree();

  bool NeedDealyTime = true;
  int DelayTime = 0;
  std::string DefaultAgreeBtnString = "是";
  std::string DefaultDisAgreeBtnString = "不是";
  engine::Ref<engine::Label> ContentText, ConfirmText;
  engine::Ref<engine::Button> AgreeButton, DisagreeButton;
  engine::Event<> afterAgreeClick, afterDisagreeClick;
  int _checkTime = 0;

 protected:
  void OnStart() override;
  void OnEnable() override;

 private:
  engine::Routine CountDown();
  void WriteAgreeLabel();
  std::function<void()> agreeAction, disagreeAction;
};

// Tells its handler when the pointer has been held on it past the hold time (true), and when it is let go
// after that (false). A shorter press tells nothing. Real time, so a paused game still explains.
class LongTouch final : public engine::Component, public engine::PressListener {
  ENGINE_CLASS(LongTouch)

  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
  // The keys and the pad hold an info button through these.
  void Press();
  void Release();
  void HoldBy(bool held);

  std::function<void(bool)> onLongTouch;
  float longTouchTime = 0;  // seconds
  bool longTouched = false;

 private:
  engine::Routine Hold();
  engine::RoutineHandle holding;
  bool heldByKeys = false;
};

// Cycles an image through sprites on game time while enabled.
class SimpleAnimator final : public engine::Component {
  ENGINE_CLASS(SimpleAnimator)

  std::vector<engine::AssetRef<engine::Sprite>> sprites;
  engine::Ref<engine::Image> image;
  bool isRepeat = true;
  float interval = 0.1f;
  bool isActive = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Cycle();
};

// A button that shows or hides what password fields hold.
class UITrick final : public engine::Component {
  ENGINE_CLASS(UITrick)

  ENGINE_NESTED_ENUM(State, Unclick = 0, Clicked = 1);

  State MyState() const { return _state; }
  void SetMyState(State state);

  engine::AssetRef<engine::Sprite> UnClickSprite, ClickSprite;
  engine::Ref<engine::SceneObject> ShowOrHideGa;
  std::vector<engine::Ref<engine::TextField>> ClearOrCipherInputField;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> SpriteImage;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  State _state = State::Unclick;
};

}  // namespace sdk::accountui
