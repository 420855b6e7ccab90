#include "sdk/kit/agents/ad_agents.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "sdk/kit/util/throttle_utils.h"

namespace sdk {

ENGINE_DESCRIBE(AndroidAdAgent) { type.Base<BaseAdAgent>(); }
ENGINE_DESCRIBE(Game4399AdAgent) { type.Base<AndroidAdAgent>(); }
ENGINE_DESCRIBE(ShangYouAdAgent) { type.Base<AndroidAdAgent>(); }

std::string AndroidAdAgent::AdListJson(const std::vector<AdConfig>& ads) {
  return engine::ToJson(ads, /*indent=*/true);
}

std::vector<engine::HostValue> AndroidAdAgent::AdPair(const std::string& adName) {
  adConfig = GetAdByName(adName);
  return {adConfig.adId, std::string(engine::EnumName(adConfig.adType))};
}

void AndroidAdAgent::LinkAgent(engine::HostObject nativeAgent) {
  SdkAgent::LinkAgent(nativeAgent);
  ThrottleUtils::AddThrottleMethod(ThrottleConfig{.Tag = std::string(kLoadAdThrottle),
                                                  .DetectTimes = 1000,
                                                  .LimitCounts = 1,
                                                  .LockTimes = 100,
                                                  .DeltaTimes = 0,
                                                  .BaseLockTime = 100});
  Call("callSyncAdConfigs", {AdListJson(Ads())});
}

void AndroidAdAgent::callEntryAdScenario(const std::string& adName) {
  Call("callEntryAdScenario", AdPair(adName));
}

void AndroidAdAgent::callLoadAllAd() { Call("callLoadAllAd", {AdListJson(Ads())}); }

void AndroidAdAgent::callLoadAd(const std::string& adName) {
  if (!ThrottleUtils::CanExecute(kLoadAdThrottle)) return;
  Call("callLoadAd", AdPair(adName));
}

void AndroidAdAgent::callShowAd(const std::string& adName, AdAction complete, AdAction fail, AdAction close) {
  BaseAdAgent::callShowAd(adName, std::move(complete), std::move(fail), std::move(close));
  Call("callShowAd", AdPair(adName));
}

bool AndroidAdAgent::callIsAdReady(const std::string& adName) {
  return Call<bool>("callIsAdReady", AdPair(adName));
}

void AndroidAdAgent::callSetAdPersonalized(const std::string& setting) {
  Call("callSetAdPersonalized", {setting == "0"});
}

void Game4399AdAgent::LinkAgent(engine::HostObject nativeAgent) {
  SdkAgent::LinkAgent(nativeAgent);
  Call("callSyncAdConfigs", {AdListJson(Ads())});
}

void Game4399AdAgent::callLoadAd(const std::string& adName) { Call("callLoadAd", AdPair(adName)); }

std::string ShangYouAdAgent::GetChannelName() {
  if (!ChannelName.empty()) return ChannelName;
  // Unlinked there is nobody to ask; the empty name then leaves every request to the agent's own defaults.
  if (!Linked()) return {};
  for (const ChannelInfo channel : engine::EnumValues<ChannelInfo>()) {
    const std::string answer = Call<std::string>("callGetChannelId");
    int number = 0;
    const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), number);
    if (error != std::errc{} || end != answer.data() + answer.size()) {
      throw std::invalid_argument(fmt::format("the channel id \"{}\" is no decimal number", answer));
    }
    if (number == static_cast<int>(channel)) {
      ChannelName = std::string(engine::EnumName(channel));
      return ChannelName;
    }
  }
  return {};
}

std::vector<AdConfig> ShangYouAdAgent::ChannelAds() {
  const std::string suffix = "_" + GetChannelName();
  std::vector<AdConfig> ads;
  for (const AdConfig& ad : Ads()) {
    if (ad.adName.ends_with(suffix)) ads.push_back(ad);
  }
  return ads;
}

void ShangYouAdAgent::LinkAgent(engine::HostObject nativeAgent) {
  SdkAgent::LinkAgent(nativeAgent);
  Call("callSyncAdConfigs", {AdListJson(ChannelAds())});
}

void ShangYouAdAgent::callEntryAdScenario(const std::string& adName) {
  Call("callEntryAdScenario", AdPair(WithChannel(adName)));
}

void ShangYouAdAgent::callLoadAllAd() { Call("callLoadAllAd", {AdListJson(ChannelAds())}); }

void ShangYouAdAgent::callLoadAd(const std::string& adName) {
  Call("callLoadAd", AdPair(WithChannel(adName)));
}

void ShangYouAdAgent::callShowAd(const std::string& adName, AdAction complete, AdAction fail,
                                 AdAction close) {
  const std::string name = WithChannel(adName);
  BaseAdAgent::callShowAd(name, std::move(complete), std::move(fail), std::move(close));
  Call("callShowAd", AdPair(name));
}

bool ShangYouAdAgent::callIsAdReady(const std::string& adName) {
  if (!Linked()) return false;
  return Call<bool>("callIsAdReady", AdPair(WithChannel(adName)));
}

void ShangYouAdAgent::callSetAdPersonalized(const std::string& setting) {
  int number = 0;
  const auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), number);
  if (error != std::errc{} || end != setting.data() + setting.size()) {
    throw std::invalid_argument(
        fmt::format("the personalisation setting \"{}\" is no decimal number", setting));
  }
  Call("callSetAdPersonalized", {int64_t{number}});
}

}  // namespace sdk
