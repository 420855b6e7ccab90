// The three kinds of agent that the hub creates, with the empty agent of each that stands in when a build
// configures none. The channel agents derive from these.
#pragma once

#include <string>

#include "sdk/kit/agents/sdk_agent.h"

namespace sdk {

// The game-side end of one channel's login SDK.
class BaseAccountAgent : public SdkAgent {
  ENGINE_CLASS(BaseAccountAgent)

  std::string uid;
  std::string token;

  virtual bool sdkLogin() const { return !uid.empty(); }
  virtual void callLogin(const std::string&) {}
  virtual void callLoginConfirmSuccess(const std::string&) {}
  // Answers at once: there is no native side to ask.
  virtual void callLogout(const std::string& extra) { recvLogout(extra); }
  virtual void callSwitchUser(const std::string&) {}
  virtual void callVisitorBindAccount(const std::string&) {}
  virtual void callShowAccountSetting(const std::string&) {}
  virtual void recvLogin(const std::string& arg);
  virtual void recvLoginFail(const std::string& arg);
  // Empties the hub's user info before the listeners hear of it.
  virtual void recvLogout(const std::string& arg);
  virtual void recvSwitchUser(const std::string& arg);
  virtual void callRealNameAuth() {}
  virtual void callRequestRealName() {}
  virtual void recvRealNameResult(const std::string&) {}
  virtual void recvAddition(const std::string&) {}

  bool ReceiveHostMessage(std::string_view message, const std::string& text) override;
};

class EmptyAccountAgent final : public BaseAccountAgent {
  ENGINE_CLASS(EmptyAccountAgent)

  bool SdkInited() const override { return true; }
};

// The game-side end of one channel's ad SDK.
class BaseAdAgent : public SdkAgent {
  ENGINE_CLASS(BaseAdAgent)

  virtual void callEntryAdScenario(const std::string&) {}
  virtual void callLoadAd(const std::string&) {}
  virtual bool callIsAdReady(const std::string&) { return false; }
};

class EmptyAdAgent final : public BaseAdAgent {
  ENGINE_CLASS(EmptyAdAgent)

  bool SdkInited() const override { return true; }
};

// The channel's platform features that are neither accounts nor ads.
class BaseSpecialAgent : public SdkAgent {
  ENGINE_CLASS(BaseSpecialAgent)

  virtual void callPrivacyAgree() {}
  virtual bool callCanShowExitDialog() { return false; }
  virtual std::string callGetChannelId() { return {}; }
  virtual void callCheckUpdate() {}
  virtual void callReview() {}
  virtual void callCustomerService(const std::string&) {}
};

class EmptySpecialAgent final : public BaseSpecialAgent {
  ENGINE_CLASS(EmptySpecialAgent)

  bool SdkInited() const override { return true; }
};

}  // namespace sdk
