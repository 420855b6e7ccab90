// The channel account agents that forward to a native agent of the host.
#pragma once

#include <string>

#include "sdk/kit/agents/agent_kinds.h"
#include "sdk/kit/agents/channel_info.h"

namespace sdk {

class AndroidAccountAgent : public BaseAccountAgent {
  ENGINE_CLASS(AndroidAccountAgent)

  static constexpr std::string_view NeedSetDefaultAndroidUid = "NeedSetDefaultAndroidUid";

  void callLogin(const std::string& extra) override;
  // Sends the hub's user info with the extra.
  void callLoginConfirmSuccess(const std::string& extra) override;
  // The host answers with "recvLogout".
  void callLogout(const std::string& extra) override;
  void callSwitchUser(const std::string& extra) override;
  void callVisitorBindAccount(const std::string& extra) override;
  // The extra stays here: the host's screen takes no argument.
  void callShowAccountSetting(const std::string& extra) override;
  void callRealNameAuth() override;
  void callRequestRealName() override;
  void recvRealNameResult(const std::string& arg) override;
  void recvAddition(const std::string& arg) override;
};

class ShangYouAccountAgent final : public AndroidAccountAgent {
  ENGINE_CLASS(ShangYouAccountAgent)

  std::string loginExtra;
  std::string channelId;
  std::string userId;
  std::string channelUserId;

  // Reads the channel's login details into the hub's user info after the listeners heard of the login.
  void recvLogin(const std::string& arg) override;

 private:
  void setChannelInfo(const std::string& arg);
};

}  // namespace sdk
