// The three kinds of agent that the hub creates, with the empty agent of each that stands in when a build
// configures none. The channel agents derive from these.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

// The game-side end of one channel's ad SDK. The game names its ads; the agent finds the configured ad of
// that name and asks its SDK. A show's outcome reaches only the callbacks given to that show, on the main
// thread, and is always attributed to the last show requested.
class BaseAdAgent : public SdkAgent {
  ENGINE_CLASS(BaseAdAgent)

  using AdAction = std::function<void()>;
  // Ad name to callback; an entry may hold none.
  using AdActions = std::map<std::string, AdAction, std::less<>>;

  AdActions OnAdShow, OnAdClose, OnAdFail, OnAdComplete, OnAdClick;
  // The ad name of the last show request; none before the first.
  std::optional<std::string> curAdName;

  // The configuration seen as an ad agent's; null for one of another kind.
  const AdAgentConfig* adAgentConfig() const;

  virtual void callEntryAdScenario(const std::string&) {}
  virtual void callLoadAllAd();
  virtual void callInit() {}
  virtual void UpdateADConsentSetting() {}
  virtual void callSetAdPersonalized(const std::string&) {}
  virtual void callLoadAd(const std::string&) {}
  // Shows through the hub's ad agent when it is ready, else asks it to load and runs notReady at once.
  virtual bool callShowAdOrLoad(const std::string& adName, AdAction complete, AdAction notReady,
                                AdAction fail);
  // Stores each callback given under the name; an absent one keeps the earlier entry.
  virtual void callShowAd(const std::string& adName, AdAction complete, AdAction fail, AdAction close);
  virtual bool callIsAdReady(const std::string&) { return false; }
  virtual void recvAdShow(const std::string& adId);
  virtual void recvAdClose(const std::string& adId);
  virtual void recvAdFail(const std::string& adId);
  virtual void recvAdClick(const std::string& adId);
  virtual void recvAdComplete(const std::string& adId);

  // The first configured ad of that name, ignoring spaces and case; an empty rewarded video when none.
  AdConfig GetAdByName(const std::string& adName) const;
  const AdConfig* GetAdById(const std::string& adId) const;
  static std::string RemoveSpacesAndToLower(std::string_view text);

  bool ReceiveHostMessage(std::string_view message, const std::string& text) override;

 protected:
  const std::vector<AdConfig>& Ads() const;

 private:
  void Dispatch(AdActions& actions);
  void CleanNoUseAction(const std::string& adName);

  // Results of an SDK that answers on its own threads must not meet a request of the game.
  mutable std::recursive_mutex mapsLock;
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
  virtual void recvCaptureImage() {}
  virtual void callShare(const std::string&) {}
  virtual void callShareInChannel() {}
  virtual void recvDoShare() {}
  virtual void recvShareSuccess() {}
  virtual void callShowBBS() {}
  virtual void callCheckUpdate() {}
  virtual void callReview() {}
  virtual void callCustomerService(const std::string&) {}

  bool ReceiveHostMessage(std::string_view message, const std::string& text) override;
};

class EmptySpecialAgent final : public BaseSpecialAgent {
  ENGINE_CLASS(EmptySpecialAgent)

  bool SdkInited() const override { return true; }
};

}  // namespace sdk
