// The windows behind the corner buttons: who is signed in, with the account actions the distribution
// allows, and the explanation of the account and its cloud saves.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/task.h"
#include "sdk/accountui/account_view.h"

namespace engine {
class Button;
class Label;
class ScrollView;
class SceneObject;
class TextField;
}  // namespace engine

namespace sdk::accountui {

class CommonPhoneVerifyView;
class LongTouch;

class AccountInformationView final : public BaseUIView {
  ENGINE_CLASS(AccountInformationView)

  ENGINE_NESTED_ENUM(DataType, Email = 0, Phone = 1, DeviceId = 2, UUID = 3, CloudSaveIdentify = 4);

  // A host may rewrite the shown values; nothing in the accounts subscribes.
  static inline std::function<std::string(DataType, const std::string&)> FixDataString;

  void ShowView(const ViewArgs& objects = {}) override;
  void ClickExitBtn();
  void ClickChangeEmailBtn();
  void ClickChangePasswordBtn();
  void ClickChangePhoneBtn();
  void ClickBindPhoneBtn();
  void ClickBindAppleBtn();
  void ClickBindGoogleBtn();
  void ClickLogOutBtn();
  void SetPhoneVerifyView(CommonPhoneVerifyView* view);
  void SetHideBindPhoneCallback(std::function<void()> callback);
  void FixData(engine::TextField* field, const std::string& value);
  void OnBack() override { ClickExitBtn(); }

  engine::Ref<engine::SceneObject> TextContent, BtnContent;
  engine::Ref<engine::Button> ExitBtn;
  engine::Ref<engine::TextField> EmailInputField, PhoneNumberInputField, ChannelName_ChannelUidInputField,
      ChannelUIDContentInputField, PlayerIdInputField, DeviceIdInputField, LocalCloudSaveTagInputField;
  engine::Ref<engine::Button> ChangeEmailBtn, ChangePasswordBtn, ChangePhoneBtn, BindPhoneBtn, BindAppleBtn,
      BindGoogleBtn, LogOutBtn;
  engine::Ref<engine::Label> ExplainText;
  // Says, while an info button has the focus or the pointer, that holding it explains its field.
  engine::Ref<engine::SceneObject> HoldHint;
  engine::Ref<LongTouch> EmailExplainLongTouch, PhoneNumberExplainLongTouch,
      ChannelName_ChannelUidExplainLongTouch, PlayerIdExplainLongTouch, DeviceIdExplainLongTouch,
      LocalCloudSaveTagExplainLongTouch, ChannelUIDLongTouch;

 protected:
  void InitView() override;
  void OnFrame() override;

 private:
  void ShowHoldHint();
  void AttachExplanation(LongTouch* touch, std::string key, std::string fallback);
  void SetButtons();
  engine::Routine PlaceButtons();
  engine::Task<void> ChangePhone(std::string phone, std::string password, std::string code);
  engine::Task<void> BindPhone(std::string phone, std::string password, std::string code);

  engine::Ref<CommonPhoneVerifyView> _commonPhoneVerifyView;
};

class CloudSaveInfoView final : public BaseUIView {
  ENGINE_CLASS(CloudSaveInfoView)

  // Our own page about cloud saves, from the settings; empty opens nothing.
  static inline std::string CloudSaveWebUrl;

  void ShowView(const ViewArgs& objects = {}) override;
  void ClickExitBtn();
  void ClickCloudSaveInfoBtn();
  void SolveCnText();
  void DropSubscriptions() override;

  engine::Ref<engine::Button> ExitBtn, CloudSaveInfoBtn;
  engine::Ref<engine::ScrollView> scrollRect;
  engine::Ref<engine::Label> DetailText;

 protected:
  void InitView() override;

 private:
  engine::ListenerId languageId{};
};

}  // namespace sdk::accountui
