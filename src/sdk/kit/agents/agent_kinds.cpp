/*
 * Routes the host's messages to the account, ad and special agents and keeps the callbacks of ad
 * shows. Each ReceiveHostMessage matches its own kind's messages and passes the rest to SdkAgent.
 * Account results go on to the hub's SdkCallback, while ad results go through Dispatch to the
 * callbacks stored by callShowAd. Those callbacks are keyed by ad name and share curAdName and one
 * lock with Dispatch.
 */
#include "sdk/kit/agents/agent_kinds.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/agents/main_thread_dispatcher.h"

namespace sdk {

ENGINE_DESCRIBE(BaseAccountAgent) { type.Base<SdkAgent>(); }
ENGINE_DESCRIBE(EmptyAccountAgent) { type.Base<BaseAccountAgent>(); }
ENGINE_DESCRIBE(BaseAdAgent) { type.Base<SdkAgent>(); }
ENGINE_DESCRIBE(EmptyAdAgent) { type.Base<BaseAdAgent>(); }
ENGINE_DESCRIBE(BaseSpecialAgent) { type.Base<SdkAgent>(); }
ENGINE_DESCRIBE(EmptySpecialAgent) { type.Base<BaseSpecialAgent>(); }

void BaseAccountAgent::recvLogin(const std::string& arg) { Hub().Callback().onLogin(arg, this); }

void BaseAccountAgent::recvLoginFail(const std::string& arg) {
  // The host's text travels as the second part of the error; the first is the same for each login
  // failure.
  Hub().Callback().onLoginFail(SdkError("DefaultError", arg), this);
}

void BaseAccountAgent::recvLogout(const std::string&) {
  Hub().SetUserInfo(UserInfo{});
  Hub().Callback().onLogout(this);
}

void BaseAccountAgent::recvSwitchUser(const std::string& arg) { Hub().Callback().onSwitchUser(arg, this); }

// The handlers are virtual, so a channel agent can change its reaction to a message by overriding
// the handler alone.
bool BaseAccountAgent::ReceiveHostMessage(std::string_view message, const std::string& text) {
  if (message == "recvLogin") {
    recvLogin(text);
  } else if (message == "recvLoginFail") {
    recvLoginFail(text);
  } else if (message == "recvLogout") {
    recvLogout(text);
  } else if (message == "recvSwitchUser") {
    recvSwitchUser(text);
  } else if (message == "recvRealNameResult") {
    recvRealNameResult(text);
  } else if (message == "recvAddition") {
    recvAddition(text);
  } else {
    return SdkAgent::ReceiveHostMessage(message, text);
  }
  return true;
}

// These three handlers take no argument, so any text sent with their messages is dropped.
bool BaseSpecialAgent::ReceiveHostMessage(std::string_view message, const std::string& text) {
  if (message == "recvCaptureImage") {
    recvCaptureImage();
  } else if (message == "recvDoShare") {
    recvDoShare();
  } else if (message == "recvShareSuccess") {
    recvShareSuccess();
  } else {
    return SdkAgent::ReceiveHostMessage(message, text);
  }
  return true;
}

const AdAgentConfig* BaseAdAgent::adAgentConfig() const {
  return dynamic_cast<const AdAgentConfig*>(agentConfig());
}

const std::vector<AdConfig>& BaseAdAgent::Ads() const {
  // Static, so that the returned reference stays valid when there is no ad configuration.
  static const std::vector<AdConfig> none;
  const AdAgentConfig* config = adAgentConfig();
  return config ? config->ads : none;
}

// Turns "Level Reward" into "levelreward". Only the space character is removed; tabs stay. The
// cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes outside ASCII can have.
std::string BaseAdAgent::RemoveSpacesAndToLower(std::string_view text) {
  std::string result;
  for (const char each : text) {
    if (each != ' ') result += static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
  }
  return result;
}

// Returns a copy, so the caller cannot tell a miss by a null; it shows only in the log and in the
// default ad.
AdConfig BaseAdAgent::GetAdByName(const std::string& adName) const {
  const std::string wanted = RemoveSpacesAndToLower(adName);
  for (const AdConfig& ad : Ads()) {
    if (RemoveSpacesAndToLower(ad.adName) == wanted) return ad;
  }
  engine::LogError("Can't  find ad by Name : {}", adName);
  return AdConfig{};
}

// Unlike names, ids are compared exactly. The pointer leads into the configuration's own list and
// must not outlive it.
const AdConfig* BaseAdAgent::GetAdById(const std::string& adId) const {
  for (const AdConfig& ad : Ads()) {
    if (ad.adId == adId) return &ad;
  }
  return nullptr;
}

void BaseAdAgent::callLoadAllAd() {
  // Goes through the virtual callLoadAd, so an agent that overrides only that one also loads its
  // whole list.
  for (const AdConfig& ad : Ads()) callLoadAd(ad.adName);
}

bool BaseAdAgent::callShowAdOrLoad(const std::string& adName, AdAction complete, AdAction notReady,
                                   AdAction fail) {
  BaseAdAgent* ad = Hub().Ad();
  if (!ad) ad = this;
  if (ad->callIsAdReady(adName)) {
    // Passes no close callback, so one stored earlier under this name stays in place. True means
    // that a show was requested, not that it succeeded; fail is not called on the loading path
    // below.
    ad->callShowAd(adName, std::move(complete), std::move(fail), nullptr);
    return true;
  }
  ad->callLoadAd(adName);
  if (notReady) notReady();
  return false;
}

// The name is used as the key exactly as given, without the folding of GetAdByName: "My Ad" and
// "my ad" are separate entries here.
void BaseAdAgent::callShowAd(const std::string& adName, AdAction complete, AdAction fail, AdAction close) {
  const std::scoped_lock locked(mapsLock);
  if (complete) OnAdComplete[adName] = std::move(complete);
  if (fail) OnAdFail[adName] = std::move(fail);
  if (close) OnAdClose[adName] = std::move(close);
  curAdName = adName;
}

// Runs the callback of the last requested show at most once. Say "A" was shown with complete and
// fail: a completion hands over complete, empties fail and erases the complete entry. A later
// failure message then finds an empty entry, runs nothing and erases it. Without an entry for the
// name, nothing changes.
void BaseAdAgent::Dispatch(AdActions& actions) {
  const std::scoped_lock locked(mapsLock);
  const std::string name = curAdName.value_or("");
  const auto found = actions.find(name);
  if (found == actions.end()) return;
  if (AdAction action = found->second) {
    VelkaroMainThreadDispatcher::ExecuteUpdate(std::move(action));
  }
  CleanNoUseAction(name);
  actions.erase(name);
}

// Complete and close are left alone, because one show can report both. Entries are emptied, not
// erased, so the name stays in the map.
void BaseAdAgent::CleanNoUseAction(const std::string& adName) {
  // What is left of this show can no longer happen once it has an outcome.
  for (AdActions* unused : {&OnAdShow, &OnAdFail, &OnAdClick}) {
    if (const auto entry = unused->find(adName); entry != unused->end()) entry->second = nullptr;
  }
}

void BaseAdAgent::recvAdShow(const std::string&) { Dispatch(OnAdShow); }
void BaseAdAgent::recvAdClose(const std::string&) { Dispatch(OnAdClose); }
void BaseAdAgent::recvAdFail(const std::string&) { Dispatch(OnAdFail); }
void BaseAdAgent::recvAdClick(const std::string&) { Dispatch(OnAdClick); }
void BaseAdAgent::recvAdComplete(const std::string&) { Dispatch(OnAdComplete); }

bool BaseAdAgent::ReceiveHostMessage(std::string_view message, const std::string& text) {
  if (message == "recvAdShow") {
    recvAdShow(text);
  } else if (message == "recvAdClose") {
    recvAdClose(text);
  } else if (message == "recvAdFail") {
    recvAdFail(text);
  } else if (message == "recvAdClick") {
    recvAdClick(text);
  } else if (message == "recvAdComplete") {
    recvAdComplete(text);
  } else {
    return SdkAgent::ReceiveHostMessage(message, text);
  }
  return true;
}

}  // namespace sdk
