#include "sdk/kit/agents/account_agents.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/reflect/outside_json.h"
#include "engine/reflect/type.h"
#include "sdk/kit/agents/agent_hub.h"

namespace sdk {

ENGINE_DESCRIBE(AndroidAccountAgent) { type.Base<BaseAccountAgent>(); }
ENGINE_DESCRIBE(ShangYouAccountAgent) { type.Base<AndroidAccountAgent>(); }

void AndroidAccountAgent::callLogin(const std::string& extra) { Call("callLogin", {extra}); }
void AndroidAccountAgent::callLoginConfirmSuccess(const std::string& extra) {
  Call("callLoginConfirmSuccess", {Hub().userInfo().ToString(), extra});
}
void AndroidAccountAgent::callLogout(const std::string& extra) { Call("callLogout", {extra}); }
void AndroidAccountAgent::callSwitchUser(const std::string& extra) { Call("callSwitchUser", {extra}); }
void AndroidAccountAgent::callVisitorBindAccount(const std::string& extra) {
  Call("callVisitorBindAccount", {extra});
}
void AndroidAccountAgent::callShowAccountSetting(const std::string&) { Call("callShowAccountSetting"); }
void AndroidAccountAgent::callRealNameAuth() { Call("callRealNameAuth"); }
void AndroidAccountAgent::callRequestRealName() { Call("callRequestRealName"); }
void AndroidAccountAgent::recvRealNameResult(const std::string& arg) {
  Hub().Callback().onRealNameResult(arg, uid, this);
}
void AndroidAccountAgent::recvAddition(const std::string& arg) { Hub().Callback().onAddition(arg, this); }

namespace {

// A string member as it stands; any other value as its JSON text; none when absent.
std::optional<std::string> MemberText(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end()) return std::nullopt;
  return found->is_string() ? found->get<std::string>() : found->dump();
}

}  // namespace

void ShangYouAccountAgent::recvLogin(const std::string& arg) {
  BaseAccountAgent::recvLogin(arg);
  try {
    setChannelInfo(arg);
  } catch (const std::exception&) {
    // The parser's words would quote the text, which holds the channel's credential.
    engine::LogError("[MT] ShangYouAccountAgent: the login result is no JSON object");
    return;
  }
  UserInfo& user = Hub().userInfo();
  if (channelId == std::to_string(static_cast<int>(ChannelInfo::yyb_dj))) {
    user.SetExtra(loginExtra);
    // The login detail is part of the channel's credential: the line says that it was set, never what.
    engine::LogInfo("setExtra");
  }
  user.SetUserId(channelUserId);
  user.SetThirdPartyUserId(userId);
  UserInfo shown = user;
  if (shown.Extra) shown.Extra = "";
  engine::LogInfo("UserInfo = {}", shown.ToString());
}

void ShangYouAccountAgent::setChannelInfo(const std::string& arg) {
  const nlohmann::json result = engine::ReadOutsideJson(arg);
  if (!result.is_object()) throw std::invalid_argument("not an object");
  if (Hub().Callback().showConsentPrivacyForm) Hub().Callback().showConsentPrivacyForm();
  const std::optional<std::string> user = MemberText(result, "UserId");
  userId = user.value_or("");
  if (userId.empty()) Hub().Callback().onSdkAccountIsNull(arg);
  channelUserId = MemberText(result, "ChannelUid").value_or("");
  loginExtra = MemberText(result, "SdkLoginDetail").value_or("");
  channelId = MemberText(result, "ChannelId").value_or("");
}

}  // namespace sdk
