// The real-name windows, each a component on a template of the packaged content, placed under the kit's
// canvas: the anti-addiction notice, the China form, the Vietnamese form with its date pickers, and a guide
// that nothing opens. Each class keeps at most one live window; a destroyed one counts as none. They take
// the keyboard, a pad, the mouse and touch through the kit's UI, and follow the game's language.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/label.h"
#include "sdk/realname/realname_records.h"

namespace sdk::realname {

class AntiAddictionView final : public engine::Component {
  ENGINE_CLASS(AntiAddictionView)

 public:
  static constexpr std::string_view kTemplate = "Prefabs/AntiAddictionView";

  // Makes the window when none is live. In notice mode only the confirm button shows and play goes on;
  // otherwise quit and change account show, and nothing lets play go on.
  static AntiAddictionView* Show(const std::string& desc, bool justShowNotice);
  static void Hide();
  static AntiAddictionView* Live();
  void RefreshDesc(const std::string& desc);
  void Destroy();

  engine::Ref<engine::Label> _titleText, _quitButtonText, _changeAccountButtonText, _confirmButtonText,
      _descText;
  engine::Ref<engine::Button> _quitButton, _changeAccountButton, _confirmButton;
  bool _justShowNotice = false;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void Refresh();
  engine::ListenerId languageListener{};
};

class VerifyRealNameView final : public engine::Component {
  ENGINE_CLASS(VerifyRealNameView)

 public:
  static constexpr std::string_view kTemplate = "Prefabs/VerifyRealNameView";
  static constexpr double kConfirmSpacing = 1;  // seconds between two confirm clicks that count

  // Shows the form; every submission, and the player's leaving (Err 1002 or 1003, once), reaches the
  // handler until the form is destroyed.
  static void LaunchSetRealNameViewObservable(std::function<void(LaunchSetRealNameView)> onSubmission);
  static VerifyRealNameView* Show();
  static void Hide();
  static void DoDestroy();
  static VerifyRealNameView* Live();
  void Destroy();

  engine::Ref<engine::SceneObject> _nameInputNode, _idInputNode;
  engine::Ref<engine::TextField> _nameInput, _idInput;
  engine::Ref<engine::Button> _confirmButton, _quitButton, _changeAccountButton;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  // The template's labels in the game's language; the template's own text stands where a term has none.
  void Refresh();
  void ClickConfirm();
  std::vector<std::pair<engine::Ref<engine::Label>, std::string>> terms;
  engine::ListenerId languageListener{};
  void Leave(LaunchSetRealNameViewError error);

  std::function<void(LaunchSetRealNameView)> onSubmission;
  bool left = false;
  double lastConfirm = -1e9;
};

class VerifyRealNameViewVietnam final : public engine::Component {
  ENGINE_CLASS(VerifyRealNameViewVietnam)

 public:
  static constexpr std::string_view kTemplate = "Prefabs/VerifyRealNameViewVietnam";
  static constexpr int kDefaultAgeYears = 19;

  // Shows the form; every click on submit reaches the handler. The form has no way out.
  static void LaunchSetRealNameViewObservable(std::function<void(LaunchSetRealNameView)> onSubmission);
  static VerifyRealNameViewVietnam* Show();
  static void Hide();
  static void DoDestroy();
  static VerifyRealNameViewVietnam* Live();

  void OnBirthInputDaySelect();
  void OnApprovalDateInputDaySelect();

  engine::Ref<engine::SceneObject> _descTextNode, _nameInputNode, _addressInputNode, _emailInputNode,
      _phoneInputNode, _idInputNode, _birthNode, _approvalAuthPlaceNode, _approvalDateNode;
  engine::Ref<engine::Label> _titleText, _descText, _nameText, _addressText, _emailText, _phoneText, _idText,
      _birthLeftText, _approvalAuthPlaceText, _approvalDateLeftText;
  engine::Ref<engine::TextField> _nameInput, _addressInput, _emailInput, _phoneInput, _idInput,
      _birthInputDay, _birthInputMonth, _birthInputYear, _approvalAuthPlaceInput, _approvalDateInputDay,
      _approvalDateInputMonth, _approvalDateInputYear;
  engine::Ref<engine::Button> _birthInputDayBtn, _birthInputMonthBtn, _birthInputYearBtn,
      _approvalDateInputDayBtn, _approvalDateInputMonthBtn, _approvalDateInputYearBtn, _submitBtn;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void Refresh();
  void Submit();
  void PickDate(engine::Ref<engine::TextField> day, engine::Ref<engine::TextField> month,
                engine::Ref<engine::TextField> year, bool birth);

  std::function<void(LaunchSetRealNameView)> onSubmission;
  engine::ListenerId languageListener{};
};

// The real-name window shown last is still shown, and has the keys and the pad.
bool AnyWindowTakesInput();

class RealNameGuideView final : public engine::Component {
  ENGINE_CLASS(RealNameGuideView)

 public:
  static constexpr std::string_view kTemplate = "Prefabs/RealNameGuideView";

  static RealNameGuideView* Show();
  static void Hide();
  void Destroy();
};

}  // namespace sdk::realname
