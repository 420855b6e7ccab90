/*
 * Fills and drives the signed-in player's account window and the cloud-save explanation window. On
 * showing, the account window first hides its rows, then reveals those it has values for, chooses
 * the buttons from the distribution's switches and the user's state, and places the button block
 * once the layout has settled. Most buttons hide the window and pass the work on by an event or a
 * call. Changing and binding a phone share one form, which must be handed over beforehand: the
 * click subscribes a handler, the form reports the input, and a coroutine sends it.
 */
#include "sdk/accountui/account_info_views.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/platform/window.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "sdk/accounts/account_user.h"
#include "sdk/accounts/event_system.h"
#include "sdk/accounts/ui_hooks.h"
#include "sdk/accountui/account_code_views.h"
#include "sdk/accountui/account_links.h"
#include "sdk/accountui/account_ui_facade.h"
#include "sdk/accountui/account_widgets.h"
#include "sdk/accountui/view_parts.h"

namespace sdk::accountui {
namespace {

using accounts::EventSystem;
using accounts::NewUIEventEnum;

// The space left between the text block and the buttons under it.
constexpr float kButtonGap = 5;
// Bottom offset of the explanation's scroll area while the button row under it is shown. The next
// value is used when that row is hidden, so the text takes over the freed space.
constexpr float kButtonRowOffsetY = 138.85f;
constexpr float kFullHeightOffsetY = 30;
// Left margin only. The right and top edges keep what the window's resource gives them.
constexpr float kScrollSideOffset = 30;

// A field sits directly inside its row, so the parent object is the row with its label and info
// button. Gives null for an absent field or one without a parent, which callers must test.
engine::SceneObject* Row(const engine::Ref<engine::TextField>& field) {
  if (!field) return nullptr;
  engine::Transform* parent = field->GetTransform().Parent();
  return parent ? &parent->Object() : nullptr;
}

// Switches the whole row rather than the field alone, so no label or info button stays behind
// without a value. Does nothing when there is no row.
void ShowRow(const engine::Ref<engine::TextField>& field, bool shown) {
  if (engine::SceneObject* row = Row(field)) row->SetActive(shown);
}

// Treats an absent text and an empty one alike, so that neither opens a row nor counts as a bound
// phone or account.
bool Has(const std::optional<std::string>& text) { return text && !text->empty(); }

// An absent switch is never editable and not allowed through a channel.
ProfileField SwitchOr(const std::optional<ProfileField>& field) { return field.value_or(ProfileField{}); }

// A negative number gives an empty text, so -1 shows as nothing while 42 shows as "42". Zero would
// print as "0", which is why callers test for it first.
std::string Decimal(int64_t number) { return number < 0 ? std::string() : std::to_string(number); }

// Passes the bare pointer on, so the rules below can name a button without testing it each time.
void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
  parts::SetShown(button.Get(), shown);
}

}  // namespace

ENGINE_DESCRIBE(AccountInformationView) { type.Base<BaseUIView>(); }
ENGINE_DESCRIBE(CloudSaveInfoView) { type.Base<BaseUIView>(); }

// Looks up the parts by path, so renaming an object in the window's resource breaks the lookup
// here. The order matters: the fields must be found before their info buttons, and those before
// the explanations are attached to them.
void AccountInformationView::InitView() {
  engine::SceneObject& view = Object();
  TextContent = parts::FindObject(view, "EmailLoginRegisteContent");
  BtnContent = parts::FindObject(view, "BtnContent");
  // Both blocks are dereferenced at once, and the later paths start from them, so the window's
  // resource must contain them.
  engine::SceneObject& text = *TextContent;
  engine::SceneObject& buttons = *BtnContent;
  ExitBtn = parts::Find<engine::Button>(text, "ExplainContent/Title/ExitBtn");
  EmailInputField = parts::Find<engine::TextField>(text, "EmailContent/EmailInputField");
  PhoneNumberInputField = parts::Find<engine::TextField>(text, "PhoneNumberContent/PhoneNumberInputField");
  ChannelName_ChannelUidInputField =
      parts::Find<engine::TextField>(text, "ChannelName_ChannelUidContent/ChannelName_ChannelUidInputField");
  ChannelUIDContentInputField =
      parts::Find<engine::TextField>(text, "ChannelUIDContent/ChannelUIDContentInputField");
  PlayerIdInputField = parts::Find<engine::TextField>(text, "PlayerIdContent/PlayerIdInputField");
  DeviceIdInputField = parts::Find<engine::TextField>(text, "DeviceIdContent/DeviceIdInputField");
  LocalCloudSaveTagInputField =
      parts::Find<engine::TextField>(text, "LocalCloudSaveTagContent/LocalCloudSaveTagInputField");
  ChangeEmailBtn = parts::Find<engine::Button>(buttons, "ChangeEmailBtn");
  ChangePasswordBtn = parts::Find<engine::Button>(buttons, "ChangePasswordBtn");
  ChangePhoneBtn = parts::Find<engine::Button>(buttons, "ChangePhoneBtn");
  BindPhoneBtn = parts::Find<engine::Button>(buttons, "BindPhoneBtn");
  BindAppleBtn = parts::Find<engine::Button>(buttons, "BindAppleBtn");
  BindGoogleBtn = parts::Find<engine::Button>(buttons, "BindGoogleBtn");
  LogOutBtn = parts::Find<engine::Button>(buttons, "LogOutBtn");
  ExplainText = parts::Find<engine::Label>(text, "ExplainContent/Explain");

  auto touchOf = [](const engine::Ref<engine::TextField>& field) {
    // Reuses a LongTouch already on the info button and adds one only when it is missing. The
    // field and its "InfoBtn" child are used without a test, so each row in the resource needs
    // both.
    return engine::Ref<LongTouch>(&parts::Child(field->Object(), "InfoBtn").GetOrAddComponent<LongTouch>());
  };
  EmailExplainLongTouch = touchOf(EmailInputField);
  PhoneNumberExplainLongTouch = touchOf(PhoneNumberInputField);
  ChannelName_ChannelUidExplainLongTouch = touchOf(ChannelName_ChannelUidInputField);
  PlayerIdExplainLongTouch = touchOf(PlayerIdInputField);
  DeviceIdExplainLongTouch = touchOf(DeviceIdInputField);
  LocalCloudSaveTagExplainLongTouch = touchOf(LocalCloudSaveTagInputField);
  ChannelUIDLongTouch = touchOf(ChannelUIDContentInputField);
  AttachExplanation(EmailExplainLongTouch.Get(), "cloudsave/to_verify_your_account_cloudsave",
                    "用于登录岑沐游戏账号以及接收验证邮件");
  AttachExplanation(PhoneNumberExplainLongTouch.Get(), "cloudsave/to_verify_your_cell_number_cloudsave",
                    "用于登录岑沐游戏账号以及接收验证码");
  AttachExplanation(ChannelName_ChannelUidExplainLongTouch.Get(), "cloudsave/channelname_channeluid_explain",
                    "岑沐统一账号的唯一标识");
  AttachExplanation(DeviceIdExplainLongTouch.Get(), "cloudsave/to_identify_your_device",
                    "用于标识你的设备码");
  AttachExplanation(LocalCloudSaveTagExplainLongTouch.Get(), "cloudsave/to_identify_your_copy_of_localsave",
                    "用于标识你的本地存档");
  AttachExplanation(ChannelUIDLongTouch.Get(), "cloudsave/thirdparty_channel_uid", "用于标识你在渠道的身份");
  AttachExplanation(PlayerIdExplainLongTouch.Get(), "cloudsave/player_id", "用于标识你在当前游戏内的身份");
  // The explanation has one label for all rows. It starts hidden and appears only while an info
  // button is held.
  parts::SetShown(ExplainText.Get(), false);
  HoldHint = parts::FindObject(view, "HoldHint");
  parts::SetShown(HoldHint, false);
  parts::Localize(view, "HoldHint/Text", "cloudsave/hold_to_explain");

  parts::Click(ExitBtn.Get(), [this] { ClickExitBtn(); }, this);
  parts::Click(ChangeEmailBtn.Get(), [this] { ClickChangeEmailBtn(); }, this);
  parts::Click(ChangePasswordBtn.Get(), [this] { ClickChangePasswordBtn(); }, this);
  parts::Click(ChangePhoneBtn.Get(), [this] { ClickChangePhoneBtn(); }, this);
  parts::Click(BindPhoneBtn.Get(), [this] { ClickBindPhoneBtn(); }, this);
  parts::Click(BindAppleBtn.Get(), [this] { ClickBindAppleBtn(); }, this);
  parts::Click(BindGoogleBtn.Get(), [this] { ClickBindGoogleBtn(); }, this);
  parts::Click(LogOutBtn.Get(), [this] { ClickLogOutBtn(); }, this);

  parts::Localize(text, "ExplainContent/Title/Text", "cloudsave/account_info");
  // A filled field hides its placeholder, so each row names itself beside the field when its template asks.
  for (const auto& [field, term] :
       {std::pair{EmailInputField.Get(), "cloudsave/email"},
        {PhoneNumberInputField.Get(), "cloudsave/cell_number"},
        {ChannelName_ChannelUidInputField.Get(), "cloudsave/channel_name_channel_uid"},
        {ChannelUIDContentInputField.Get(), "cloudsave/channel_uid"},
        {PlayerIdInputField.Get(), "cloudsave/player_id_title"},
        {DeviceIdInputField.Get(), "cloudsave/deviceid"},
        {LocalCloudSaveTagInputField.Get(), "cloudsave/save_id"}}) {
    engine::SceneObject* row = Row(engine::Ref<engine::TextField>(field));
    if (row && row->GetTransform().Find("Label")) parts::Localize(*row, "Label", term);
  }
  parts::LocalizePlaceholder(EmailInputField.Get(), "cloudsave/email");
  parts::LocalizePlaceholder(PhoneNumberInputField.Get(), "cloudsave/cell_number");
  parts::LocalizePlaceholder(ChannelName_ChannelUidInputField.Get(), "cloudsave/channel_name_channel_uid");
  parts::LocalizePlaceholder(DeviceIdInputField.Get(), "cloudsave/deviceid");
  parts::LocalizePlaceholder(LocalCloudSaveTagInputField.Get(), "cloudsave/save_id");
  parts::LocalizeCaption(ChangeEmailBtn.Get(), "cloudsave/change_email");
  parts::LocalizeCaption(ChangePasswordBtn.Get(), "cloudsave/reset_password");
  parts::LocalizeCaption(ChangePhoneBtn.Get(), "cloudsave/change_phone_number");
  parts::LocalizeCaption(BindPhoneBtn.Get(), "cloudsave/bind_phone");
  parts::LocalizeCaption(BindAppleBtn.Get(), "ui/bind_apple");
  parts::LocalizeCaption(BindGoogleBtn.Get(), "ui/bind_google_play");
  parts::LocalizeCaption(LogOutBtn.Get(), "cloudsave/logout");
  BaseUIView::InitView();
}

// Ties one info button to its text. The key is looked up at each press and not here, so the
// explanation follows a language change made after the window was built.
void AccountInformationView::AttachExplanation(LongTouch* touch, std::string key, std::string fallback) {
  if (!touch) return;
  // Key and fallback are copied into the handler because it outlives this call. The reference to
  // the button is tested on each use, as the handler may run when the button is gone.
  touch->onLongTouch = [this, touch = engine::Ref<LongTouch>(touch), key, fallback](bool held) {
    if (!touch) return;
    // The mark on the button gives way while the explanation is up and returns on release. A
    // button without such a mark still works.
    if (engine::Transform* mark = touch->GetTransform().Find("Image/Image")) mark->Object().SetActive(!held);
    if (held) ExplainText->SetText(links::Text(key, fallback));
    parts::SetShown(ExplainText.Get(), held);
  };
}

// The hint is polled every frame because it depends on selection and pointer position, and no
// handler here reports changes in either.
void AccountInformationView::OnFrame() {
  BaseUIView::OnFrame();
  ShowHoldHint();
}

// Shows the hint while at least one info button is selected or under the pointer. Both are checked
// so that it works for a controller or keyboard as well as for a mouse.
void AccountInformationView::ShowHoldHint() {
  bool onInfo = false;
  for (const auto* touch :
       {EmailExplainLongTouch.Get(), PhoneNumberExplainLongTouch.Get(),
        ChannelName_ChannelUidExplainLongTouch.Get(), PlayerIdExplainLongTouch.Get(),
        DeviceIdExplainLongTouch.Get(), LocalCloudSaveTagExplainLongTouch.Get(), ChannelUIDLongTouch.Get()}) {
    const auto* button = touch ? touch->GetComponent<engine::Button>() : nullptr;
    // The active test keeps a button in a hidden row from holding the hint up if it is still
    // marked as selected. A LongTouch without a Button beside it never raises the hint.
    onInfo |= button && button->IsActiveAndEnabled() && (button->IsSelected() || button->IsPointerOver());
  }
  // Leaves when the hint is already in the wanted state, so the object and its key image are
  // touched only on a change and not on every frame.
  if (!HoldHint || HoldHint->ActiveSelf() == onInfo) return;
  HoldHint->SetActive(onInfo);
  KeyCaps::Put(HoldHint.Get(), onInfo ? KeyCaps::Key::Confirm : KeyCaps::Key::None);
}

// Rebuilds the content from the current user at each call, so calling it again while the window is
// open refreshes it. Rows and buttons are set before the base class shows the window.
void AccountInformationView::ShowView(const ViewArgs& objects) {
  EnsureInit();
  for (auto* field :
       {EmailInputField.Get(), PhoneNumberInputField.Get(), ChannelName_ChannelUidInputField.Get(),
        ChannelUIDContentInputField.Get(), PlayerIdInputField.Get(), DeviceIdInputField.Get(),
        LocalCloudSaveTagInputField.Get()}) {
    parts::Redraw(field);
  }
  // Rows are hidden first and opened again only for a value. Without this, a row filled for an
  // earlier account would stay visible after a switch to one that lacks it.
  for (const auto* field : {&EmailInputField, &PhoneNumberInputField, &ChannelName_ChannelUidInputField,
                            &PlayerIdInputField, &DeviceIdInputField}) {
    ShowRow(*field, false);
  }
  // No answer and an empty answer are treated the same: the field keeps its old text, but its row
  // is hidden.
  const std::string localData = links::AskLocalDataId().value_or("");
  if (!localData.empty()) LocalCloudSaveTagInputField->SetText(localData);
  ShowRow(LocalCloudSaveTagInputField, !localData.empty());
  ShowRow(ChannelUIDContentInputField, false);
  // A first choice for the channel row. The signed-in user's native id, when it may be shown,
  // replaces this text further down.
  if (const std::string channelUser = links::ThirdPartyUserId(); !channelUser.empty()) {
    ChannelUIDContentInputField->SetText(channelUser);
    ShowRow(ChannelUIDContentInputField, true);
  }
  // Null while nobody is signed in. The rows for the device, the local save and the third-party id
  // do not depend on it.
  if (const accounts::User* user = links::CurrentUser()) {
    if (Has(user->Email)) {
      EmailInputField->SetText(*user->Email);
      ShowRow(EmailInputField, true);
      FixData(EmailInputField.Get(), *user->Email);
    }
    if (Has(user->Phone)) {
      PhoneNumberInputField->SetText(*user->Phone);
      ShowRow(PhoneNumberInputField, true);
      FixData(PhoneNumberInputField.Get(), *user->Phone);
      ShowButton(BindPhoneBtn, false);
    }
    // Zero means there is no id, so the row stays hidden. The number is written first and remains
    // visible when FixData has no replacement made from the account name.
    if (user->Id != 0) {
      ChannelName_ChannelUidInputField->SetText(Decimal(user->Id));
      ShowRow(ChannelName_ChannelUidInputField, true);
      FixData(ChannelName_ChannelUidInputField.Get(), user->AccountName.value_or(""));
    }
    if (user->PlayerId != 0) {
      PlayerIdInputField->SetText(Decimal(user->PlayerId));
      ShowRow(PlayerIdInputField, true);
      FixData(PlayerIdInputField.Get(), Decimal(user->PlayerId));
    }
    // A guest's native id is its own proof: it signs that guest in from anywhere, so it is never shown.
    const bool guest = links::SessionLoginBy() == UniversalSdkType::Guest ||
                       (user->NativeUserInfo && user->NativeUserInfo->Type == UniversalSdkType::Guest);
    // Either sign of a guest is enough to skip the native id: the way this session signed in, or
    // the type stored with the user. Keep both tests, since one can hold without the other.
    if (!guest && user->NativeUserInfo && Has(user->NativeUserInfo->Id)) {
      std::string shown = *user->NativeUserInfo->Id;
      // For this agent the row shows the native name instead of the id. The id still decides
      // whether the row opens, so a user without a name gets an open row with an empty field.
      if (links::AccountAgentIsShangYou()) {
        shown = user->NativeUserInfo->Name.value_or("");
        engine::LogInfo("NativeUserInfo.Name：{}", shown);
      }
      ChannelUIDContentInputField->SetText(shown);
      ShowRow(ChannelUIDContentInputField, true);
    }
  }
  // The unique id stands in only when there is no answer at all. An answer that is present but
  // empty is kept as it is.
  std::string device = links::AskLocalDeviceId().value_or(links::UniqueId());
  DeviceIdInputField->SetText(device);
  ShowRow(DeviceIdInputField, true);
  FixData(DeviceIdInputField.Get(), device);
  // The whole button block is hidden while signed out, so the rules for single buttons need to run
  // only for a signed-in player.
  if (links::IsLoggedIn()) {
    SetButtons();
    parts::SetShown(BtnContent, true);
  } else {
    parts::SetShown(BtnContent, false);
  }
  // Must be read before the base class shows the window, since afterwards it could no longer tell
  // a fresh opening from a refresh. A refresh skips PlaceButtons, which would make the open window
  // vanish for a moment.
  const bool wasShown = Object().IsActive() && Active();
  BaseUIView::ShowView(objects);
  if (!wasShown) StartRoutine(PlaceButtons());
  // Gives keyboard and controller players a starting point for moving through the window.
  if (ExitBtn) ExitBtn->Select();
}

// Applies the rules from general to special, and a later one overwrites an earlier one: first the
// accepted register types and the editable switches, then the channel's own rules, and last the
// guest's. Changing the order changes which rule wins.
void AccountInformationView::SetButtons() {
  const DistroInfo* distro = links::Distro();
  const std::optional<Profiles> profiles = distro ? distro->Profiles : std::nullopt;
  const ProfileField email = profiles ? SwitchOr(profiles->Email) : ProfileField{};
  const ProfileField phone = profiles ? SwitchOr(profiles->Phone) : ProfileField{};
  const ProfileField google = profiles ? SwitchOr(profiles->Google) : ProfileField{};
  const ProfileField apple = profiles ? SwitchOr(profiles->Apple) : ProfileField{};
  // The log-out switch keeps its own default when the distribution names none.
  const ProfileField logOut = profiles ? profiles->LogOut : Profiles{}.LogOut;
  const accounts::User* user = links::CurrentUser();
  const bool hasPhone = user && Has(user->Phone);
  const bool validated = user && user->IsEmailValidated;
  // Shows at most one of the two phone buttons. With a phone on the account and permission, change
  // is shown and bind hidden; without a phone it is the other way round; without permission both
  // are hidden.
  auto phoneRule = [&](bool allowed) {
    ShowButton(BindPhoneBtn, !hasPhone && allowed);
    ShowButton(ChangePhoneBtn, hasPhone && allowed);
  };

  ShowButton(LogOutBtn, true);
  const bool byPhone = links::AcceptRegisterType(UniversalSdkType::Phone);
  const bool byEmail = links::AcceptRegisterType(UniversalSdkType::Email);
  // A validated e-mail can no longer be changed here, even if its switch says Always.
  if (byEmail) ShowButton(ChangeEmailBtn, email.Editable == EditableKind::Always && !validated);
  // Where only e-mail registration is accepted, both phone buttons go, whatever the phone switch
  // says. Where neither type is accepted, this part leaves the e-mail and phone buttons as they
  // were.
  if (byEmail && !byPhone) {
    ShowButton(ChangePhoneBtn, false);
    ShowButton(BindPhoneBtn, false);
  }
  if (byPhone) {
    if (!byEmail) ShowButton(ChangeEmailBtn, false);
    phoneRule(phone.Editable == EditableKind::Always);
  }
  // Offered only if this sign-in is accepted, the account has no such binding yet and the switch
  // says Always. The availability question comes last, so it is asked only when the rest holds.
  // The Apple button follows the same pattern.
  ShowButton(BindGoogleBtn, links::AcceptLoginType(UniversalSdkType::Google) &&
                                !(user && user->GooglePlay && Has(user->GooglePlay->OpenId)) &&
                                google.Editable == EditableKind::Always && links::AskLegencyAvailable());
  ShowButton(BindAppleBtn, links::AcceptLoginType(UniversalSdkType::Apple) &&
                               !(user && user->Apple && Has(user->Apple->Sub)) &&
                               apple.Editable == EditableKind::Always && links::AskLegencyAvailable());
  ShowButton(LogOutBtn, logOut.Editable != EditableKind::Never);
  // In a session run by an account agent, ChannelAllowed replaces Editable. For example, a phone
  // switch that is Always but not allowed through a channel first shows a phone button above, and
  // both are hidden here.
  if (links::HasAccountAgentFor(links::SessionLoginBy())) {
    ShowButton(ChangeEmailBtn, !validated && email.ChannelAllowed);
    ShowButton(LogOutBtn, logOut.ChannelAllowed);
    phoneRule(phone.ChannelAllowed);
  }
  // The password reset keeps the state the window's resource gives it.
  if (links::SessionLoginBy() == UniversalSdkType::Guest) {
    // Comes last so that nothing above can give a guest the e-mail or phone buttons back. Log-out
    // is left as the earlier rules set it.
    ShowButton(ChangeEmailBtn, false);
    ShowButton(ChangePhoneBtn, false);
    ShowButton(BindPhoneBtn, false);
  }
}

// The text block's height depends on which rows are open and is known only after layout. The
// window is therefore shrunk to nothing, measured at the end of the frame, and then restored.
engine::Routine AccountInformationView::PlaceButtons() {
  GetTransform().SetLocalScale(engine::Vec3(0));
  co_await engine::EndOfFrame{};
  if (TextContent && BtnContent) {
    engine::UIRect& text = engine::UIRect::Of(*TextContent);
    const engine::Vec3 at = TextContent->GetTransform().LocalPosition();
    engine::Transform& buttons = BtnContent->GetTransform();
    // Puts the buttons just below the text block's lower edge, taking its position as its middle.
    // With the block at y 40 and a height of 300, the result is 40 - 150 - 5 = -115. The
    // horizontal position is kept.
    buttons.SetLocalPosition(
        engine::Vec3(buttons.LocalPosition().x, at.y - text.Size().y / 2 - kButtonGap, 0));
  }
  // Stands outside the test so that the window comes back to full size even when a block is
  // absent.
  GetTransform().SetLocalScale(engine::Vec3(1));
}

// Lets the FixDataString hook replace the shown text. Call it after the plain value has been set:
// without a hook, or when the hook returns an empty text, that plain value stays in the field.
void AccountInformationView::FixData(engine::TextField* field, const std::string& value) {
  if (!FixDataString || !field) return;
  const std::string shown = FixDataString(DataType::DeviceId, value);
  // Turned on before the new text is set, so that markup in the hook's answer is rendered instead
  // of being shown as tags.
  if (field->label) field->label->richText = true;
  if (!shown.empty()) field->SetText(shown);
}

void AccountInformationView::ClickExitBtn() { HideView(); }

void AccountInformationView::ClickChangeEmailBtn() {
  HideView();
  EventSystem::Broadcast(NewUIEventEnum::OpenChangeEmailView, false);
}

// Hands over the signed-in player's own account: the phone where phone sign-in is offered, else the e-mail.
void AccountInformationView::ClickChangePasswordBtn() {
  // Hides this window before the event opens the next one. The account is read afterwards from the
  // current user and not from the fields, whose text FixData may have altered.
  HideView();
  std::string account;
  if (const accounts::User* user = links::CurrentUser()) {
    // Having a phone is not enough. With phone sign-in not accepted, a user who has both gets the
    // e-mail; a user with neither hands over an empty text.
    if (Has(user->Phone) && links::AcceptLoginType(UniversalSdkType::Phone)) {
      account = *user->Phone;
    } else {
      account = user->Email.value_or("");
    }
  }
  EventSystem::Broadcast(NewUIEventEnum::OpenChangeAccountPasswordView, false, account);
}

void AccountInformationView::ClickChangePhoneBtn() {
  // Tested before hiding, so that without a form the player keeps this window instead of being
  // left with none.
  if (!_commonPhoneVerifyView) return;
  HideView();
  CommonPhoneVerifyView& form = *_commonPhoneVerifyView;
  const accounts::User* user = links::CurrentUser();
  const std::string phone = user ? user->Phone.value_or("") : "";
  form.SetTitleGa(form.ChangePhoneImageGa.Get());
  form.SetTitleText(links::Text("cloudsave/change_phone_number", "修改手机号"))
      .SetGuideText(engine::FormatText(
          links::Text("cloudsave/phone_change_account",
                      "手机号更换后，需要用新的手机号登录账号，您现在的手机号是：<color=#ffc952>{0}</color>"),
          phone));
  // Subscribed anew at each click, for one showing. This relies on the form dropping its handlers
  // when it hides; otherwise a later press of verify would run this change together with a bind.
  form.VerifyPhoneResult.Subscribe(this, [this](bool result, const std::string& number,
                                                const std::string& password, const std::string& code) {
    if (result) ChangePhone(number, password, code);
  });
  form.ShowView();
}

// Takes its texts by value because the coroutine outlives the event that started it. References to
// the form's texts could be dead once the answer arrives.
engine::Task<void> AccountInformationView::ChangePhone(std::string phone, std::string password,
                                                       std::string code) {
  const links::Outcome result = co_await links::PhoneChangeAccount(phone, password, code);
  engine::LogInfo("change phone result {}", links::ToString(result));
  // On failure the form stays open with its handler still subscribed, so the player can correct
  // the input and press verify again.
  if (!result.success) co_return;
  // Announced before the form is hidden, so the after-hide actions already find the new number
  // added. The form is tested again because it may have gone during the wait.
  EventSystem::Broadcast(NewUIEventEnum::AddUseAccount, false, phone);
  if (_commonPhoneVerifyView) _commonPhoneVerifyView->HideView();
}

// Works like the phone change, but names the current e-mail in the guide and sends the input to
// BindPhone. An account without an e-mail leaves the coloured part of the guide empty.
void AccountInformationView::ClickBindPhoneBtn() {
  // Allows this to be called before the window has ever been shown.
  EnsureInit();
  if (!_commonPhoneVerifyView) return;
  HideView();
  CommonPhoneVerifyView& form = *_commonPhoneVerifyView;
  const accounts::User* user = links::CurrentUser();
  const std::string email = user ? user->Email.value_or("") : "";
  form.SetTitleGa(form.BindPhoneImageGa.Get());
  form.SetTitleText(links::Text("cloudsave/bind_phone", "绑定手机号"))
      .SetGuideText(engine::FormatText(
          links::Text("cloudsave/phone_bind_account",
                      "手机号绑定后，可以用手机号登录账号，您现在的账号是：<color=#ffc952>{0}</color>"),
          email));
  form.VerifyPhoneResult.Subscribe(this, [this](bool result, const std::string& number,
                                                const std::string& password, const std::string& code) {
    if (result) BindPhone(number, password, code);
  });
  form.ShowView();
}

// Follows the same course as ChangePhone, with by-value texts for the same reason, and differs
// only in the request it sends.
engine::Task<void> AccountInformationView::BindPhone(std::string phone, std::string password,
                                                     std::string code) {
  const links::Outcome result = co_await links::EmailAccountBindPhone(phone, password, code);
  engine::LogInfo("BindPhone result {}", links::ToString(result));
  if (!result.success) co_return;
  EventSystem::Broadcast(NewUIEventEnum::AddUseAccount, false, phone);
  if (_commonPhoneVerifyView) _commonPhoneVerifyView->HideView();
}

// Only raises the request, as the Google handler does. The binding's result does not come back to
// this window.
void AccountInformationView::ClickBindAppleBtn() {
  HideView();
  links::RaiseClickBindApple();
}

void AccountInformationView::ClickBindGoogleBtn() {
  HideView();
  links::RaiseClickBindGoogle();
}

void AccountInformationView::ClickLogOutBtn() {
  engine::LogInfo("ClickLogOutBtn");
  // The window stays open until the confirmation calls back. As that may be much later, the
  // callback holds a reference and tests it instead of using a bare this.
  links::ConfirmLogout([self = engine::Ref<AccountInformationView>(this)] {
    if (self) self->HideView();
  });
}

// Must be called before the phone buttons are used or a hide callback is set. Without a form,
// those calls do nothing.
void AccountInformationView::SetPhoneVerifyView(CommonPhoneVerifyView* view) {
  _commonPhoneVerifyView = engine::Ref<CommonPhoneVerifyView>(view);
}

// The callback belongs to the form's next hide and runs once, whether or not a number was bound.
// Set it again for each showing that needs it. Without a form it is dropped silently.
void AccountInformationView::SetHideBindPhoneCallback(std::function<void()> callback) {
  if (_commonPhoneVerifyView) _commonPhoneVerifyView->AfterHideView.Subscribe(std::move(callback));
}

// The cloud-save explanation.

void CloudSaveInfoView::InitView() {
  engine::SceneObject& view = Object();
  ExitBtn = parts::Find<engine::Button>(view, "Title/ExitBtn");
  CloudSaveInfoBtn = parts::Find<engine::Button>(view, "Content/Btns/CloudSaveInfoBtn");
  scrollRect = parts::Find<engine::ScrollView>(view, "Content/Scroll View");
  DetailText = parts::Find<engine::Label>(scrollRect->Object(), "Viewport/Content/Text");
  parts::Click(ExitBtn.Get(), [this] { ClickExitBtn(); }, this);
  parts::Click(CloudSaveInfoBtn.Get(), [this] { ClickCloudSaveInfoBtn(); }, this);
  const bool channelOnly = links::OnlyLoginByOAuth();
  engine::Transform* row = CloudSaveInfoBtn->GetTransform().Parent();
  if (row) row->Object().SetActive(channelOnly);
  engine::UIRect& scroll = engine::UIRect::Of(scrollRect->Object());
  // Raises only the lower edge when the button row is shown: 138.85 with the row, 30 without. The
  // upper right corner is passed back unchanged.
  scroll.SetOffsets({kScrollSideOffset, channelOnly ? kButtonRowOffsetY : kFullHeightOffsetY},
                    scroll.OffsetMax());
  SolveCnText();
  // The id is kept because it is the only handle for removing this listener later.
  languageId = links::OnLanguageChanged(this, [this] { SolveCnText(); });
  parts::Localize(view, "Title/Text", "cloudsave/account&cloudsave");
  parts::LocalizeCaption(CloudSaveInfoBtn.Get(), "cloudsave/more_cloudsave_info");
  BaseUIView::InitView();
}

void CloudSaveInfoView::DropSubscriptions() {
  // Clears the id while dropping the listener, so a second call finds nothing to drop. An id never
  // set is skipped in the same way.
  if (languageId != engine::ListenerId{}) links::DropLanguageChanged(std::exchange(languageId, {}));
}

// Runs at start and again on each language change. The first choice is between the text for our
// own accounts and the one for sign-in through channels only.
void CloudSaveInfoView::SolveCnText() {
  if (!DetailText) return;
  if (!links::OnlyLoginByOAuth()) {
    DetailText->SetText(links::Text("cloudsave/velkaro_account_info", ""));
    return;
  }
  const std::string language = links::CurrentLanguage();
  const bool chinese = language == "Chinese" || language == "ChineseTraditional";
  DetailText->SetText(links::Text("cloudsave/velkaro_channel_account_info", chinese ? "" : "Chinese"));
}

void CloudSaveInfoView::ShowView(const ViewArgs& objects) {
  EnsureInit();
  // Puts the scroll back to the same corner at each opening, instead of where the reader last left
  // it.
  if (scrollRect) scrollRect->SetNormalizedPosition(1, 1);
  BaseUIView::ShowView(objects);
  if (ExitBtn) ExitBtn->Select();
}

void CloudSaveInfoView::ClickExitBtn() { HideView(); }

// Only our own web address, from the settings, and never through a shell.
void CloudSaveInfoView::ClickCloudSaveInfoBtn() {
  // With no address in the settings, the click does nothing.
  if (CloudSaveWebUrl.empty()) return;
  engine::OpenLink(CloudSaveWebUrl);
}

}  // namespace sdk::accountui
