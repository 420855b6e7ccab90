// Native results as events: the accounts package, the privacy flow and the game subscribe here, and the hub
// and its agents raise them as the host's messages arrive, on the main thread.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.h"

namespace sdk {

// A forward declaration is enough, because the events only pass agent pointers along.
class SdkAgent;

// The error of a failed native call.
struct SdkError {
  SdkError() = default;
  // Explicit, so that a plain string does not silently turn into an error.
  explicit SdkError(std::string errorCode, std::string message = {}, std::exception_ptr exception = nullptr)
      : errorCode(std::move(errorCode)), message(std::move(message)), exception(std::move(exception)) {}

  std::string errorCode;
  std::string message;
  // Null when the failure did not come from an exception; otherwise it keeps the exception object
  // alive for as long as a copy of the error exists.
  std::exception_ptr exception;
};

struct ParamLogin {
  std::string name;
  // Listeners of onLogin and onSwitchUser receive the ToString text, so the token does not reach
  // them through those events.
  std::string token;
  std::string uid;
  std::string email;
  std::string extra;

  // Never holds the token.
  std::string ToString() const;
};

// What the role calls report; empty members leave the stored ones.
struct UserInfoProperties {
  // Plain strings, where empty means not given. A stored role value therefore cannot be cleared
  // through these; it can only be replaced by a text that is not empty.
  std::string RoleId;
  std::string RoleName;
  std::string ServerId;
  std::string ServerName;
  std::string RoleLevel;
};

// The user and role data reported to the channel SDKs.
class UserInfo {
 public:
  // Optional, so that a value never reported stays distinct from one reported as empty. ToString
  // shows the difference; the getters below do not.
  std::optional<std::string> UserId;
  std::optional<std::string> ThirdPartyUserId;
  std::optional<std::string> UserName;
  std::optional<std::string> ServerId;
  std::optional<std::string> ServerName;
  std::optional<std::string> RoleId;
  std::optional<std::string> RoleName;
  std::optional<std::string> RoleLevel;
  std::optional<std::string> Extra;

  // The getters return a copy and give an empty text for an absent member, so test the member
  // itself when absence matters.
  std::string GetUserId() const { return UserId.value_or(""); }
  std::string GetRoleId() const { return RoleId.value_or(""); }
  std::string GetRoleName() const { return RoleName.value_or(""); }
  std::string GetRoleLevel() const { return RoleLevel.value_or(""); }
  std::string GetServerId() const { return ServerId.value_or(""); }
  std::string GetServerName() const { return ServerName.value_or(""); }
  std::string GetThirdPartyUserId() const { return ThirdPartyUserId.value_or(""); }
  std::string GetExtra() const { return Extra.value_or(""); }
  // Setting an empty text still makes the member present: ToString then writes "" for it instead
  // of null. This differs from SetUserInfoProperties, which skips empty texts.
  void SetUserId(std::string value) { UserId = std::move(value); }
  void SetThirdPartyUserId(std::string value) { ThirdPartyUserId = std::move(value); }
  void SetUserName(std::string value) { UserName = std::move(value); }
  void SetExtra(std::string value) { Extra = std::move(value); }

  // Returns this object so that calls can be chained.
  UserInfo& SetUserInfoProperties(const UserInfoProperties& properties);
  // Indented JSON of the nine members in order, absent ones as null.
  std::string ToString() const;
};

// The hub owns one. Raising an event without listeners does nothing.
class SdkCallback {
 public:
  // The text is the ParamLogin rendering, for example "ParamLogin name:A uid:7", and the pointer
  // names the agent the result belongs to.
  engine::Event<const std::string&, SdkAgent*> onLogin;
  engine::Event<const SdkError&, SdkAgent*> onLoginFail;
  engine::Event<SdkAgent*> onLogout;
  engine::Event<const std::string&, SdkAgent*> onSwitchUser;
  // Has no forwarding method below; whoever raises it calls the event directly.
  engine::Event<const std::string&, SdkAgent*> onRecvRealName;
  // The extra comes first and the uid second. Both are strings, so the compiler does not notice
  // when a listener or a raiser swaps them.
  engine::Event<const std::string&, const std::string&, SdkAgent*> onRealNameResult;
  engine::Event<const std::string&, SdkAgent*> onAddition;
  // The ad events carry the place id and the agent. Nothing here enforces an order between show,
  // click, complete and close, so listeners should not derive one from this class.
  engine::Event<const std::string&, SdkAgent*> onAdShow;
  engine::Event<const std::string&, SdkAgent*> onAdClose;
  engine::Event<const std::string&, SdkAgent*> onAdComplete;
  engine::Event<const std::string&, SdkAgent*> onAdClick;
  // From here on the events carry no agent, only the text that came with the message.
  engine::Event<const std::string&> onScreenShotNoPermission;
  engine::Event<const std::string&> onDetectScreenShot;
  engine::Event<const std::string&> onMediaChange;
  engine::Event<const std::string&> onAudioFocus;
  engine::Event<const std::string&> onSdkAccountIsNull;
  engine::Event<const std::string&> onConfigurationChanged;
  engine::Event<const std::string&> onDisAgreePrivacy;
  engine::Event<const std::string&> onCancelUpdate;

  // Hooks that an integrating layer may set; the kit only calls them.
  std::function<bool()> isConsentFormRequired;
  // Each hook holds one callable, so setting it again replaces the previous one, unlike an event
  // with several listeners.
  std::function<void()> showConsentPrivacyForm;

  // Renders the parameters to text before raising, so listeners do not see the structure itself.
  void OnLogin(const ParamLogin& paramLogin, SdkAgent* agent) { onLogin(paramLogin.ToString(), agent); }
  void OnLoginFail(const SdkError& sdkError, SdkAgent* agent) { onLoginFail(sdkError, agent); }
  void OnLogout(SdkAgent* agent) { onLogout(agent); }
  void OnSwitchUser(const ParamLogin& loginParam, SdkAgent* agent) {
    onSwitchUser(loginParam.ToString(), agent);
  }
  void OnRealNameResult(const std::string& extra, const std::string& uid, SdkAgent* agent) {
    onRealNameResult(extra, uid, agent);
  }
  void OnAddition(const std::string& extra, SdkAgent* agent) { onAddition(extra, agent); }
  void OnAdShow(const std::string& placeId, SdkAgent* agent) { onAdShow(placeId, agent); }
  void OnAdClose(const std::string& placeId, SdkAgent* agent) { onAdClose(placeId, agent); }
  void OnAdClick(const std::string& placeId, SdkAgent* agent) { onAdClick(placeId, agent); }
  void OnAdComplete(const std::string& placeId, SdkAgent* agent) { onAdComplete(placeId, agent); }
  // BaseNativeAgent raises this event, onDetectScreenShot and onMediaChange directly, so logic
  // added to these three methods would not run for its messages.
  void OnScreenShotNoPermission(const std::string& extra) { onScreenShotNoPermission(extra); }
  void OnDetectScreenShot(const std::string& extra) { onDetectScreenShot(extra); }
  void OnMediaChange(const std::string& extra) { onMediaChange(extra); }
  void OnAudioFocus(const std::string& extra) { onAudioFocus(extra); }
  void OnConfigurationChanged(const std::string& extra) { onConfigurationChanged(extra); }
  void OnSdkAccountIsNull(const std::string& extra) { onSdkAccountIsNull(extra); }
  void OnDisAgreePrivacy(const std::string& extra) { onDisAgreePrivacy(extra); }
  void OnCancelUpdate(const std::string& extra) { onCancelUpdate(extra); }

  // An unset hook means that no form is required. The check is needed because calling an empty
  // std::function throws.
  bool IsConsentFormRequired() const { return isConsentFormRequired ? isConsentFormRequired() : false; }
  void ShowConsentPrivacyForm() const {
    if (showConsentPrivacyForm) showConsentPrivacyForm();
  }
};

}  // namespace sdk
