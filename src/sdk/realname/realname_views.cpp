/*
 * Shows the real-name windows, fills their texts and hands what the player typed or chose to a
 * handler set by the caller. A static Show reuses the live window, held in a function-local
 * reference, or instantiates its template under the SDK canvas. The notice and the two forms
 * record themselves and look up their controls in OnCreate, wire their buttons in OnStart, and
 * follow the language between OnEnable and OnDisable. Their OnFrame passes the controls to
 * Navigate, which acts only for the top window of one shared stack. The guide has none of this
 * wiring and is only shown, hidden and destroyed.
 */
#include "sdk/realname/realname_views.h"

#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/devices.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "sdk/kit/ui/common_ui_utils.h"
#include "sdk/kit/ui/ui_parts.h"
#include "sdk/kit/util/native_util.h"
#include "sdk/realname/account_links.h"
#include "sdk/realname/server_time_poller.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::realname {
namespace {

constexpr std::string_view kVietnamese = "Vietnamese";

void Log(const std::string& text) { LogHelper::Instance().Log(text); }

// Callers keep the result as a reference and test it before use, so a template lacking one control
// still gives a window that works with the others.
template <class T>
engine::Ref<T> Part(engine::SceneObject& root, std::string_view path) {
  return FindPart<T>(root, path, "[MT] ");
}

engine::Ref<engine::SceneObject> Node(engine::SceneObject& root, std::string_view path) {
  return engine::Ref<engine::SceneObject>(FindNode(root, path, "[MT] "));
}

// Gives null when there is no canvas or no template, so each Show tests the result before it
// touches the view.
template <class View>
View* Create(std::string_view path) {
  engine::Canvas* canvas = CommonUIUtils::GetSDKCanvas();
  const engine::Template* prefab = LoadTemplate(path);
  if (!canvas || !prefab) {
    engine::LogError("[MT] the template {} is missing", path);
    return nullptr;
  }
  engine::SceneObject& object = engine::Instantiate(*prefab, {.parent = &canvas->GetTransform()});
  return &object.AddComponent<View>();
}

// The real-name windows in the order shown; the one on top takes the keys and the pad.
WindowStack& Windows() {
  static WindowStack windows;
  return windows;
}

// Walks the window's controls in their order with the arrows, Tab and the D-pad; Enter, Space or the pad's
// south button presses a button or starts typing into a field. A field being typed into keeps the keys,
// except Tab, which ends the typing and moves on.
void Navigate(const engine::Component& window, const std::vector<engine::Selectable*>& order) {
  // Several windows can be active in one frame, each calling this from its own OnFrame. Only the
  // top one may go on, or a single key press would act in all of them.
  if (!Windows().IsTop(window) || order.empty()) return;
  std::vector<engine::Selectable*> usable;
  for (engine::Selectable* control : order) {
    // Hidden and disabled controls drop out before any index is worked out, so the steps below
    // never land on one. In the notice's notice mode only the confirm button is left, and moving
    // on from it gives (0 + 1) % 1 = 0, the same button.
    if (control && control->Object().IsActive() && control->IsInteractable()) usable.push_back(control);
  }
  if (usable.empty()) return;
  // An index equal to the size means that nothing is selected; the tests on current below rely on
  // this.
  size_t current = usable.size();
  for (size_t i = 0; i < usable.size(); ++i) {
    if (usable[i]->IsSelected()) current = i;
  }
  auto* typing = current < usable.size() ? dynamic_cast<engine::TextField*>(usable[current]) : nullptr;
  if (typing && typing->IsTyping()) {
    if (!engine::Keyboard::WentDown(engine::KeyCode::Tab)) return;
    // There is no return after this: the same Tab press is read again below and moves the
    // selection on.
    typing->EndTyping();
  }
  const AskedKeys asked = AskedThisFrame();
  // With nothing selected, a key only selects the first control. A press is spent on that too, so
  // a button is never clicked before the player has seen it selected.
  if (current == usable.size()) {
    if (asked.next || asked.previous || asked.press) usable.front()->Select();
    return;
  }
  // If several keys come in one frame, next wins over previous and previous over press. The
  // remainder wraps at both ends: with the five controls of the China form, next from 4 gives 5 %
  // 5 = 0, and previous from 0 gives (0 + 5 - 1) % 5 = 4. The size is added before the 1 is taken
  // away because size_t cannot go below zero.
  if (asked.next) {
    usable[(current + 1) % usable.size()]->Select();
  } else if (asked.previous) {
    usable[(current + usable.size() - 1) % usable.size()]->Select();
  } else if (asked.press) {
    if (auto* button = dynamic_cast<engine::Button*>(usable[current])) {
      // A click can destroy the window, as the notice's confirm button does, so nothing after this
      // call may use the window or its controls.
      button->Click();
    } else if (auto* field = dynamic_cast<engine::TextField*>(usable[current])) {
      field->BeginTyping();
    }
  }
}

// A label's text and the log line that follows it, naming the label's parent.
void SetLabel(const engine::Ref<engine::Label>& label, const std::string& text) {
  // A label that is missing or already destroyed is neither set nor logged. For the label at
  // "quitButton/Text" the line begins with the name of its parent, quitButton.
  if (!label) return;
  label->SetText(text);
  const engine::Transform* parent = label->GetTransform().Parent();
  Log((parent ? parent->Object().name : std::string()) + ",,text.text:" + text);
}

std::string CurrentText(const std::string& key) { return Links().text(key, "", ""); }

// Asks for the Vietnamese text whatever language the game is set to, and takes the result of
// CurrentText only when that comes back empty.
std::string VietnameseText(const std::string& key) {
  std::string text = Links().text(key, std::string(kVietnamese), "");
  return text.empty() ? CurrentText(key) : text;
}

// A missing field reads as empty text, so a submission can still be put together without it, and
// PickDate treats it as a field nobody has filled in.
std::string FieldText(const engine::Ref<engine::TextField>& field) {
  return field ? field->Text() : std::string();
}

// This and the three accessors below each hold the one live window of a class. They are
// function-local statics, built on first use, so they do not depend on the order in which other
// statics are set up. A reference to a destroyed window reads as null, which is what makes Show
// build a new one.
engine::Ref<AntiAddictionView>& TheNotice() {
  static engine::Ref<AntiAddictionView> view;
  return view;
}
engine::Ref<VerifyRealNameView>& TheChinaForm() {
  static engine::Ref<VerifyRealNameView> view;
  return view;
}
engine::Ref<VerifyRealNameViewVietnam>& TheVietnamForm() {
  static engine::Ref<VerifyRealNameViewVietnam> view;
  return view;
}
engine::Ref<RealNameGuideView>& TheGuide() {
  static engine::Ref<RealNameGuideView> view;
  return view;
}

void Quit() { Links().quitApplication(); }

}  // namespace

ENGINE_DESCRIBE(AntiAddictionView) { type.Base<engine::Component>(); }
ENGINE_DESCRIBE(VerifyRealNameView) { type.Base<engine::Component>(); }
ENGINE_DESCRIBE(VerifyRealNameViewVietnam) { type.Base<engine::Component>(); }
ENGINE_DESCRIBE(RealNameGuideView) { type.Base<engine::Component>(); }

// The notice.

bool AnyWindowTakesInput() {
  // Hide deactivates a window without taking it off the stack, so being on top is not enough and
  // the window must also be active.
  const engine::Component* top = Windows().Top();
  return top && top->Object().IsActive();
}

AntiAddictionView* AntiAddictionView::Live() { return TheNotice().Get(); }

// A second call while a notice is live does not add another window: it replaces the text and the
// mode of the first.
AntiAddictionView* AntiAddictionView::Show(const std::string& desc, bool justShowNotice) {
  AntiAddictionView* view = Live();
  if (!view) view = Create<AntiAddictionView>(kTemplate);
  if (!view) return nullptr;
  // Set before SetActive, because activation can run OnEnable, whose Refresh reads this flag to
  // choose the buttons.
  view->_justShowNotice = justShowNotice;
  view->RefreshDesc(desc);
  view->Object().SetActive(true);
  // Done on every Show, as other windows may have been placed under the canvas since this one was
  // made.
  view->GetTransform().SetAsLastSibling();
  Windows().Push(*view);
  // A notice that was already showing need not get another OnEnable from SetActive, so the buttons
  // are brought in line with the new mode here.
  view->Refresh();
  return view;
}

// Only deactivates: the object, its texts and the reference stay, and the next Show brings the
// same window back.
void AntiAddictionView::Hide() {
  if (AntiAddictionView* view = Live()) view->Object().SetActive(false);
}

void AntiAddictionView::RefreshDesc(const std::string& desc) {
  if (_descText) _descText->SetText(desc);
}

void AntiAddictionView::Destroy() {
  // Cleared first, so that Live gives null from here on and a Show right after this builds a new
  // window instead of reviving this one. The test keeps a reference that already points to another
  // notice.
  if (TheNotice().Get() == this) TheNotice() = {};
  engine::Destroy(&Object());
}

void AntiAddictionView::OnCreate() {
  TheNotice() = engine::Ref<AntiAddictionView>(this);
  engine::SceneObject& root = Object();
  // The paths follow the object tree of the template, so a node renamed or moved there must be
  // changed here as well.
  _titleText = Part<engine::Label>(root, "title");
  _quitButton = Part<engine::Button>(root, "content/buttonGroup/quitButton");
  _quitButtonText = Part<engine::Label>(root, "content/buttonGroup/quitButton/Text");
  _changeAccountButton = Part<engine::Button>(root, "content/buttonGroup/changeAccountButton");
  _changeAccountButtonText = Part<engine::Label>(root, "content/buttonGroup/changeAccountButton/Text");
  _confirmButton = Part<engine::Button>(root, "content/buttonGroup/confirmButton");
  _confirmButtonText = Part<engine::Label>(root, "content/buttonGroup/confirmButton/Text");
  _descText = Part<engine::Label>(root, "content/description");
}

void AntiAddictionView::OnStart() {
  if (_quitButton) _quitButton->onClick.Subscribe(this, [] { Quit(); });
  if (_changeAccountButton) {
    _changeAccountButton->onClick.Subscribe(this, [this] {
      // The reference is cleared before the logout, so a notice shown in the course of logging out
      // gets a window of its own. After Destroy the handler must not touch the view, and it uses
      // only Links().
      Destroy();
      Links().logoutAll();
    });
  }
  if (_confirmButton) _confirmButton->onClick.Subscribe(this, [this] { Destroy(); });
}

void AntiAddictionView::OnEnable() {
  // While the window is disabled it hears of no language change, so the texts are brought up to
  // date each time it is enabled.
  Refresh();
  languageListener = Links().languageChanged.Subscribe(this, [this] { Refresh(); });
}

// Pairs with the subscription in OnEnable; without it each hide and show would add one more
// listener to the same window.
void AntiAddictionView::OnDisable() { Links().languageChanged.Unsubscribe(languageListener); }

// Leaves the description alone: it came from the caller as finished text, so a change of language
// does not alter it.
void AntiAddictionView::Refresh() {
  SetLabel(_titleText, CurrentText("realname/tips"));
  SetLabel(_quitButtonText, CurrentText("realname/exit_game"));
  SetLabel(_changeAccountButtonText, CurrentText("cloudsave/logout"));
  SetLabel(_confirmButtonText, CurrentText("realname/known"));
  if (_confirmButton) _confirmButton->Object().SetActive(_justShowNotice);
  if (_quitButton) _quitButton->Object().SetActive(!_justShowNotice);
  if (_changeAccountButton) _changeAccountButton->Object().SetActive(!_justShowNotice);
}

void AntiAddictionView::OnFrame() {
  // All three buttons are listed whatever the mode. Navigate drops the inactive ones, which leaves
  // confirm alone, or change account followed by quit.
  Navigate(*this, {_confirmButton.Get(), _changeAccountButton.Get(), _quitButton.Get()});
}

// The China form.

VerifyRealNameView* VerifyRealNameView::Live() { return TheChinaForm().Get(); }

VerifyRealNameView* VerifyRealNameView::Show() {
  VerifyRealNameView* view = Live();
  if (view) {
    // A form brought back this way keeps its typed texts, its handler and its left flag;
    // LaunchSetRealNameViewObservable renews the last two.
    view->Object().SetActive(true);
  } else {
    view = Create<VerifyRealNameView>(kTemplate);
  }
  // Pushed on each Show and not only on creation, as the stack follows the order in which windows
  // were last shown.
  if (view) Windows().Push(*view);
  return view;
}

void VerifyRealNameView::Hide() {
  if (VerifyRealNameView* view = Live()) view->Object().SetActive(false);
}

void VerifyRealNameView::DoDestroy() {
  if (VerifyRealNameView* view = Live()) view->Destroy();
  TheChinaForm() = {};
}

void VerifyRealNameView::Destroy() {
  if (TheChinaForm().Get() == this) TheChinaForm() = {};
  engine::Destroy(&Object());
}

// A new handler replaces the earlier one, which hears nothing more. If no form can be made, the
// handler is never called.
void VerifyRealNameView::LaunchSetRealNameViewObservable(
    std::function<void(LaunchSetRealNameView)> onSubmission) {
  VerifyRealNameView* view = Show();
  if (!view) return;
  view->onSubmission = std::move(onSubmission);
  // A reused form may still be marked as left, which would block both the confirm button and the
  // next report of leaving.
  view->left = false;
}

void VerifyRealNameView::OnCreate() {
  TheChinaForm() = engine::Ref<VerifyRealNameView>(this);
  engine::SceneObject& root = Object();
  _nameInputNode = Node(root, "content/nameInput");
  _idInputNode = Node(root, "content/idInput");
  // The field sits on the same node as the row itself, unlike the Vietnamese form, where it is a
  // child named Input.
  _nameInput = Part<engine::TextField>(root, "content/nameInput");
  _idInput = Part<engine::TextField>(root, "content/idInput");
  _confirmButton = Part<engine::Button>(root, "content/buttonGroup/confirmButton");
  _quitButton = Part<engine::Button>(root, "content/buttonGroup/quitButton");
  _changeAccountButton = Part<engine::Button>(root, "content/buttonGroup/changeAccountButton");
  // Pairs the path of each label with the key of its text. The list must be filled before the
  // first Refresh, which walks terms and does not look at the paths again.
  for (const auto& [path, key] : std::vector<std::pair<std::string, std::string>>{
           {"title", "realname/verify_realname"},
           {"content/desc", "realname/china_content"},
           {"content/nameLabel", "realname/name"},
           {"content/idLabel", "realname/idcard"},
           {"content/nameInput/Placeholder", "realname/name_placeholder"},
           {"content/idInput/Placeholder", "realname/idcard_placeholder"},
           {"content/buttonGroup/confirmButton/Text", "realname/submit"},
           {"content/buttonGroup/changeAccountButton/Text", "realname/change_account_button"},
           {"content/buttonGroup/quitButton/Text", "realname/exit_game"}}) {
    // A path that is not found, or a node without a label, is left out of terms, and the rest of
    // the form is still translated.
    if (engine::Transform* found = root.GetTransform().Find(path)) {
      if (auto* label = found->Object().GetComponent<engine::Label>())
        terms.emplace_back(engine::Ref<engine::Label>(label), key);
    }
  }
}

void VerifyRealNameView::OnEnable() {
  Refresh();
  languageListener = Links().languageChanged.Subscribe(this, [this] { Refresh(); });
}

void VerifyRealNameView::OnDisable() { Links().languageChanged.Unsubscribe(languageListener); }

void VerifyRealNameView::Refresh() {
  // Shared by all forms made during the run. After the first Refresh a label holds a translated
  // text, so reading it again at the next language change would take that translation for the
  // template's own text. Only the first text seen for a key is therefore stored.
  static std::vector<std::pair<std::string, std::string>> templateTexts;
  for (auto& [label, key] : terms) {
    if (!label) continue;
    // The template's text, kept once, is the default of its term.
    auto found = std::find_if(templateTexts.begin(), templateTexts.end(),
                              [&](const auto& each) { return each.first == key; });
    // The insertion may move the vector's storage, so found takes the iterator that insert
    // returns.
    if (found == templateTexts.end()) found = templateTexts.insert(templateTexts.end(), {key, label->Text()});
    label->SetText(NetText(key, found->second));
  }
}

void VerifyRealNameView::OnStart() {
  // The submissions first, then the buttons' own effects, as the player's leaving must be told before the
  // window goes.
  if (_changeAccountButton) {
    _changeAccountButton->onClick.Subscribe(this, [this] {
      Log("[MT] Click Change Account Button");
      // The second argument of NetText is the default text for a term that has none.
      Leave({.StatusCode = static_cast<int>(RealNameErrorCode::ChangeAccount),
             .RawMessage = "use chanege account",
             .LocalizationMessage = NetText("realname/change_account", "用户切换账号")});
      // Must come after Leave, since the handler that Leave calls is a member of this view.
      Destroy();
      Links().logoutAll();
    });
  }
  if (_quitButton) {
    _quitButton->onClick.Subscribe(this, [this] {
      // The form is not destroyed on this path. The left flag stays set, so further clicks on any
      // button send nothing more to the handler.
      Leave({.StatusCode = static_cast<int>(RealNameErrorCode::QuitGame),
             .RawMessage = "user quit game",
             .LocalizationMessage = NetText("realname/quit_game", "用户退出游戏")});
      Quit();
    });
  }
  if (_confirmButton) _confirmButton->onClick.Subscribe(this, [this] { ClickConfirm(); });
}

void VerifyRealNameView::Leave(LaunchSetRealNameViewError error) {
  if (left) return;
  // Set before the handler runs, so a handler that leads back here finds the leaving already
  // reported. It is set even without a handler, and it also stops later confirms.
  left = true;
  if (onSubmission) onSubmission(LaunchSetRealNameView::Err(std::move(error)));
}

void VerifyRealNameView::ClickConfirm() {
  const double now = MonotonicNow();
  // The first click always counts, as lastConfirm starts far in the past. With clicks at 10.0,
  // 10.6 and 11.1 seconds the first counts, the second is dropped at 0.6, and the third counts
  // because a dropped click does not move lastConfirm and 1.1 is not below the spacing.
  if (left || now - lastConfirm < kConfirmSpacing) return;
  lastConfirm = now;
  Log("[MT] VerifyRealNameView Click Confirm Button");
  if (onSubmission) {
    // The texts go out exactly as typed, empty ones included. Type is "0" here and "1" from the
    // Vietnamese form, which tells the two kinds of submission apart.
    onSubmission(LaunchSetRealNameView::Ok(
        {.Name = FieldText(_nameInput), .IdCardNumber = FieldText(_idInput), .Type = "0"}));
  }
}

void VerifyRealNameView::OnFrame() {
  Navigate(*this, {_nameInput.Get(), _idInput.Get(), _confirmButton.Get(), _changeAccountButton.Get(),
                   _quitButton.Get()});
}

// The Vietnamese form.

VerifyRealNameViewVietnam* VerifyRealNameViewVietnam::Live() { return TheVietnamForm().Get(); }

VerifyRealNameViewVietnam* VerifyRealNameViewVietnam::Show() {
  VerifyRealNameViewVietnam* view = Live();
  if (!view) view = Create<VerifyRealNameViewVietnam>(kTemplate);
  if (!view) return nullptr;
  view->Object().SetActive(true);
  Windows().Push(*view);
  return view;
}

void VerifyRealNameViewVietnam::Hide() {
  if (VerifyRealNameViewVietnam* view = Live()) view->Object().SetActive(false);
}

void VerifyRealNameViewVietnam::DoDestroy() {
  if (VerifyRealNameViewVietnam* view = Live()) engine::Destroy(&view->Object());
  TheVietnamForm() = {};
}

void VerifyRealNameViewVietnam::LaunchSetRealNameViewObservable(
    std::function<void(LaunchSetRealNameView)> onSubmission) {
  if (VerifyRealNameViewVietnam* view = Show()) view->onSubmission = std::move(onSubmission);
}

void VerifyRealNameViewVietnam::OnCreate() {
  TheVietnamForm() = engine::Ref<VerifyRealNameViewVietnam>(this);
  engine::SceneObject& root = Object();
  _titleText = Part<engine::Label>(root, "title");
  _descTextNode = Node(root, "content/Scroll View/Viewport/Content/desc");
  _descText = Part<engine::Label>(root, "content/Scroll View/Viewport/Content/desc");
  // Each row holds its label and its field.
  auto row = [&](std::string_view path, engine::Ref<engine::SceneObject>& node,
                 engine::Ref<engine::Label>& label, engine::Ref<engine::TextField>& input) {
    // For a path ending in "nameInput" the label is taken from "nameInput/Text" and the field from
    // "nameInput/Input". A row added to the template needs both children under these names.
    node = Node(root, path);
    label = Part<engine::Label>(root, std::string(path) + "/Text");
    input = Part<engine::TextField>(root, std::string(path) + "/Input");
  };
  row("content/Scroll View/Viewport/Content/nameInput", _nameInputNode, _nameText, _nameInput);
  row("content/Scroll View/Viewport/Content/addressInput", _addressInputNode, _addressText, _addressInput);
  row("content/Scroll View/Viewport/Content/emailInput", _emailInputNode, _emailText, _emailInput);
  row("content/Scroll View/Viewport/Content/phoneInput", _phoneInputNode, _phoneText, _phoneInput);
  row("content/Scroll View/Viewport/Content/idInput", _idInputNode, _idText, _idInput);
  row("content/Scroll View/Viewport/Content/approvalAuthPlaceInput", _approvalAuthPlaceNode,
      _approvalAuthPlaceText, _approvalAuthPlaceInput);
  // The two dates do not fit the row helper: each has one label and three fields, and each field
  // carries a button of its own.
  const std::string birth = "content/Scroll View/Viewport/Content/birthdayInput";
  _birthNode = Node(root, birth);
  _birthLeftText = Part<engine::Label>(root, birth + "/Text");
  _birthInputDay = Part<engine::TextField>(root, birth + "/dayInput");
  _birthInputMonth = Part<engine::TextField>(root, birth + "/monthInput");
  _birthInputYear = Part<engine::TextField>(root, birth + "/yearInput");
  _birthInputDayBtn = Part<engine::Button>(root, birth + "/dayInput/Button");
  _birthInputMonthBtn = Part<engine::Button>(root, birth + "/monthInput/Button");
  _birthInputYearBtn = Part<engine::Button>(root, birth + "/yearInput/Button");
  const std::string approval = "content/Scroll View/Viewport/Content/approvalDateInput";
  _approvalDateNode = Node(root, approval);
  _approvalDateLeftText = Part<engine::Label>(root, approval + "/Text");
  _approvalDateInputDay = Part<engine::TextField>(root, approval + "/dayInput");
  _approvalDateInputMonth = Part<engine::TextField>(root, approval + "/monthInput");
  _approvalDateInputYear = Part<engine::TextField>(root, approval + "/yearInput");
  _approvalDateInputDayBtn = Part<engine::Button>(root, approval + "/dayInput/Button");
  _approvalDateInputMonthBtn = Part<engine::Button>(root, approval + "/monthInput/Button");
  _approvalDateInputYearBtn = Part<engine::Button>(root, approval + "/yearInput/Button");
  _submitBtn = Part<engine::Button>(root, "content/buttonGroup/submitButton");
}

void VerifyRealNameViewVietnam::OnStart() {
  // The date buttons open the pickers, as the template's bindings would.
  for (auto* button : {&_birthInputDayBtn, &_birthInputMonthBtn, &_birthInputYearBtn}) {
    if (*button) (*button)->onClick.Subscribe(this, [this] { OnBirthInputDaySelect(); });
  }
  for (auto* button : {&_approvalDateInputDayBtn, &_approvalDateInputMonthBtn, &_approvalDateInputYearBtn}) {
    if (*button) (*button)->onClick.Subscribe(this, [this] { OnApprovalDateInputDaySelect(); });
  }
  if (_submitBtn) _submitBtn->onClick.Subscribe(this, [this] { Submit(); });
}

// The form asks for Vietnamese texts, yet it still follows the language, because a term without a
// Vietnamese text falls back to CurrentText.
void VerifyRealNameViewVietnam::OnEnable() {
  Refresh();
  languageListener = Links().languageChanged.Subscribe(this, [this] { Refresh(); });
}

void VerifyRealNameViewVietnam::OnDisable() { Links().languageChanged.Unsubscribe(languageListener); }

void VerifyRealNameViewVietnam::Refresh() {
  SetLabel(_titleText, VietnameseText("realname/verify_realname"));
  // The description is made of two terms joined with nothing between them, so any space or line
  // break must be part of the terms.
  SetLabel(_descText,
           VietnameseText("realname/verify_view_vnm_content") + VietnameseText("realname/vnm_tips"));
  SetLabel(_nameText, VietnameseText("realname/name_real"));
  SetLabel(_idText, VietnameseText("realname/certificate_id"));
  SetLabel(_birthLeftText, VietnameseText("realname/birthday"));
  SetLabel(_approvalDateLeftText, VietnameseText("realname/approval_day"));
  SetLabel(_approvalAuthPlaceText, VietnameseText("realname/approval_auth_place"));
  SetLabel(_addressText, VietnameseText("realname/address"));
  SetLabel(_emailText, VietnameseText("realname/email"));
  SetLabel(_phoneText, VietnameseText("realname/phone"));
  if (_submitBtn) {
    // The submit button's label has no member of its own, so it is looked up at each Refresh and
    // set directly, without the log line that SetLabel writes.
    if (auto* label = _submitBtn->GetTransform().Find("Text")) {
      if (auto* text = label->Object().GetComponent<engine::Label>())
        text->SetText(VietnameseText("realname/submit"));
    }
  }
}

void VerifyRealNameViewVietnam::Submit() {
  if (!onSubmission) return;
  // Designated initialisers must keep the order in which the record declares its fields, so a new
  // field has to go in at its own place. Each date is sent as three separate texts, not as one
  // value.
  onSubmission(LaunchSetRealNameView::Ok({.Name = FieldText(_nameInput),
                                          .IdCardNumber = FieldText(_idInput),
                                          .PhoneNumber = FieldText(_phoneInput),
                                          .Email = FieldText(_emailInput),
                                          .Address = FieldText(_addressInput),
                                          .Type = "1",
                                          .BirthDay = FieldText(_birthInputDay),
                                          .BirthMonth = FieldText(_birthInputMonth),
                                          .BirthYear = FieldText(_birthInputYear),
                                          .ApprovalDateDay = FieldText(_approvalDateInputDay),
                                          .ApprovalDateMonth = FieldText(_approvalDateInputMonth),
                                          .ApprovalDateYear = FieldText(_approvalDateInputYear),
                                          .ApprovalAuthPlace = FieldText(_approvalAuthPlaceInput)}));
}

void VerifyRealNameViewVietnam::OnBirthInputDaySelect() {
  Log("[MT] View VerifyRealNameViewVietnam OnBirthInputDaySelect Start");
  PickDate(_birthInputDay, _birthInputMonth, _birthInputYear, /*birth=*/true);
  Log("[MT] View VerifyRealNameViewVietnam OnBirthInputDaySelect End");
}

void VerifyRealNameViewVietnam::OnApprovalDateInputDaySelect() {
  Log("[MT] View VerifyRealNameViewVietnam OnApprovalDateInputDaySelect Start");
  PickDate(_approvalDateInputDay, _approvalDateInputMonth, _approvalDateInputYear, /*birth=*/false);
  Log("[MT] View VerifyRealNameViewVietnam OnApprovalDateInputDaySelect End");
}

void VerifyRealNameViewVietnam::PickDate(engine::Ref<engine::TextField> day,
                                         engine::Ref<engine::TextField> month,
                                         engine::Ref<engine::TextField> year, bool birth) {
  // The default is today's date, moved back by kDefaultAgeYears, for both the birth date and the
  // approval date; the birth flag only chooses the log text.
  engine::DateTime::Calendar open = engine::Clock::LocalNow().ToCalendar();
  open.year -= kDefaultAgeYears;
  // Nineteen years before a leap year is never a leap year, so 29 February 2024 would become 29
  // February 2005, a day that does not exist. It becomes 28 February 2005.
  if (open.month == 2 && open.day == 29) open.day = 28;
  try {
    // std::stoi throws on an empty or non-numeric text and on a number too large for int. The
    // default in open is overwritten only at the end of the block, so a failure at any step leaves
    // it whole.
    const int d = std::stoi(FieldText(day)), m = std::stoi(FieldText(month)), y = std::stoi(FieldText(year));
    const engine::DateTime typed = engine::DateTime::From({.year = y, .month = m, .day = d});
    const auto back = typed.ToCalendar();
    // The typed date counts only if it comes back unchanged. 31 February cannot come back as the
    // same day, month and year, so it is refused even if the conversion rolls it over into March.
    if (back.year == y && back.month == m && back.day == d) open = back;
  } catch (const std::exception&) {
    // Texts that are not a date open the picker at its default.
  }
  // The picker may answer after the form is gone. The callback therefore holds references that
  // read as null once their target is destroyed, and it tests them before use.
  engine::Ref<VerifyRealNameViewVietnam> self(this);
  NativeUtil::Inst().CallShowDatePicker(
      [self, day, month, year, birth](engine::DateTime picked) {
        if (!self) return;
        // The format text is chosen at run time, so it needs fmt::runtime, which skips the
        // compile-time check; both texts must keep exactly one argument.
        Log(fmt::format(fmt::runtime(birth ? "[MT] View VerifyRealNameViewVietnam OnBirthDatePicked: {0}"
                                           : "[MT] View VerifyRealNameViewVietnam OnApprovalDatePicked: {0}"),
                        picked.Format()));
        const auto date = picked.ToCalendar();
        // The numbers are written without leading zeros: 5 March 2006 fills in "5", "3" and
        // "2006". The parsing above reads the same texts back, so opening the picker again starts
        // at that date.
        if (day) day->SetText(std::to_string(date.day));
        if (month) month->SetText(std::to_string(date.month));
        if (year) year->SetText(std::to_string(date.year));
      },
      engine::DateTime::From(open));
}

void VerifyRealNameViewVietnam::OnFrame() {
  // The order here is the order in which the keys walk the form. Of the three buttons of each date
  // only the year's is listed, as they all open the same picker and one stop is enough.
  Navigate(*this,
           {_nameInput.Get(), _addressInput.Get(), _emailInput.Get(), _phoneInput.Get(), _idInput.Get(),
            _birthInputDay.Get(), _birthInputMonth.Get(), _birthInputYear.Get(), _birthInputYearBtn.Get(),
            _approvalAuthPlaceInput.Get(), _approvalDateInputDay.Get(), _approvalDateInputMonth.Get(),
            _approvalDateInputYear.Get(), _approvalDateInputYearBtn.Get(), _submitBtn.Get()});
}

// The guide.

RealNameGuideView* RealNameGuideView::Show() {
  RealNameGuideView* view = TheGuide().Get();
  if (view) {
    view->Object().SetActive(true);
    return view;
  }
  view = Create<RealNameGuideView>(kTemplate);
  // The guide has no OnCreate to record itself, so Show does it. It is not pushed on the window
  // stack either, so AnyWindowTakesInput takes no account of it.
  if (view) TheGuide() = engine::Ref<RealNameGuideView>(view);
  return view;
}

void RealNameGuideView::Hide() {
  if (RealNameGuideView* view = TheGuide().Get()) view->Object().SetActive(false);
}

void RealNameGuideView::Destroy() {
  if (TheGuide().Get() == this) TheGuide() = {};
  engine::Destroy(&Object());
}

}  // namespace sdk::realname
