// The channel ad agents that forward to a native agent of the host. Each sends the ad's SDK id and the name
// of its type; the ShangYou channel's ads carry the sub-channel's name after their own.
#pragma once

#include <string>

#include "sdk/kit/agents/agent_kinds.h"
#include "sdk/kit/agents/channel_info.h"

namespace sdk {

class AndroidAdAgent : public BaseAdAgent {
  ENGINE_CLASS(AndroidAdAgent)

  static constexpr std::string_view kLoadAdThrottle = "LoadAd";

  // Registers the load throttle and sends the host the ad list.
  void LinkAgent(engine::HostObject androidAgent) override;
  void callEntryAdScenario(const std::string& adName) override;
  void callLoadAllAd() override;
  // Dropped without a word while the throttle refuses.
  void callLoadAd(const std::string& adName) override;
  void callShowAd(const std::string& adName, AdAction complete, AdAction fail, AdAction close) override;
  bool callIsAdReady(const std::string& adName) override;
  // "0" switches personalised ads on.
  void callSetAdPersonalized(const std::string& setting) override;

  // The ad list as the host reads it.
  static std::string AdListJson(const std::vector<AdConfig>& ads);

 protected:
  // The ad of that name, kept as the last looked up, as the pair the host takes: its id and its type's name.
  std::vector<engine::HostValue> AdPair(const std::string& adName);

  AdConfig adConfig;
};

class Game4399AdAgent final : public AndroidAdAgent {
  ENGINE_CLASS(Game4399AdAgent)

  void LinkAgent(engine::HostObject androidAgent) override;
  // Never throttled.
  void callLoadAd(const std::string& adName) override;
  void callSetAdPersonalized(const std::string&) override {}
};

class ShangYouAdAgent final : public AndroidAdAgent {
  ENGINE_CLASS(ShangYouAdAgent)

  // The cached sub-channel name, empty until the host's channel id matched one.
  std::string ChannelName;

  // Asks the host for its channel id while none is cached. Unlinked, or with an id that names no
  // sub-channel, it answers empty and keeps nothing, so the next call asks again.
  std::string GetChannelName();

  void LinkAgent(engine::HostObject androidAgent) override;
  void callEntryAdScenario(const std::string& adName) override;
  void callLoadAllAd() override;
  void callLoadAd(const std::string& adName) override;
  void callShowAd(const std::string& adName, AdAction complete, AdAction fail, AdAction close) override;
  bool callIsAdReady(const std::string& adName) override;
  // The setting as a decimal number.
  void callSetAdPersonalized(const std::string& setting) override;

 private:
  std::string WithChannel(const std::string& adName) { return adName + "_" + GetChannelName(); }
  std::vector<AdConfig> ChannelAds();
};

}  // namespace sdk
