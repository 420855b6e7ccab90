/*
 * Forwards platform features to the host along two routes. The special agents send each request to
 * their linked native agent through SdkAgent::Call, so they need a link first. BaseNativeAgent
 * addresses the host's activity, taken from the hub, and works without one. In the other direction
 * its ReceiveHostMessage sorts incoming messages by name and raises the matching hub events or
 * quits the application.
 */
#include "sdk/kit/agents/special_agents.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "sdk/kit/agents/agent_hub.h"

namespace sdk {

ENGINE_DESCRIBE(AndroidSpecialAgent) { type.Base<BaseSpecialAgent>(); }
ENGINE_DESCRIBE(Game4399SpecialAgent) { type.Base<BaseSpecialAgent>(); }
ENGINE_DESCRIBE(GooglePlaySpecialAgent) { type.Base<BaseSpecialAgent>(); }
ENGINE_DESCRIBE(iOSSpecialAgent) { type.Base<BaseSpecialAgent>(); }
ENGINE_DESCRIBE(BaseNativeAgent) { type.Base<SdkAgent>(); }

void AndroidSpecialAgent::callPrivacyAgree() { Call("callPrivacyAgree"); }
// False while unlinked or when the type's default is returned, so the caller cannot tell a refusal
// from a missing link.
bool AndroidSpecialAgent::callCanShowExitDialog() { return Call<bool>("callCanShowExitDialog"); }
std::string AndroidSpecialAgent::callGetChannelId() { return Call<std::string>("callGetChannelId"); }
void AndroidSpecialAgent::callCheckUpdate() { Call("callCheckUpdate"); }
void AndroidSpecialAgent::callReview() { Call("callReview"); }
void AndroidSpecialAgent::callCustomerService(const std::string& extra) {
  Call("callCustomerService", {extra});
}

void Game4399SpecialAgent::callCheckUpdate() { Call("callCheckUpdate"); }
void GooglePlaySpecialAgent::callReview() { Call("callReview"); }

engine::HostValue BaseNativeAgent::CallActivity(std::string_view method,
                                                std::vector<engine::HostValue> args) {
  try {
    // The activity is fetched from the hub on each call, not kept, and inside the try, so a
    // failure there is logged as well.
    return engine::Host::Get().Call(engine::HostTarget::Of(Hub().engineActivity()), method, std::move(args));
  } catch (const std::exception& error) {
    engine::LogError("[MT] {}: {}", method, error.what());
    return {};
  }
}

void BaseNativeAgent::showExitDialog(const std::string& extra) { CallActivity("showExitDialog", {extra}); }
// Arrives as a message from the host; showExitDialog itself does not wait for an answer.
void BaseNativeAgent::recvConfirmExit(const std::string&) { engine::Application::Quit(); }
void BaseNativeAgent::toast(const std::string& message) { CallActivity("toast", {message}); }

std::string BaseNativeAgent::getAndroidID() {
  try {
    // Names both the activity object and its class in the target, where CallActivity gives the
    // object alone. The conversion to text is inside the try too, so a failure in it also yields
    // an empty id.
    return engine::HostText(
        engine::Host::Get().Call(engine::HostTarget{.object = Hub().engineActivity(),
                                                    .className = std::string(engine::kHostPlayerClass)},
                                 "getAndroidID", {}));
  } catch (const std::exception& error) {
    engine::LogError("[MT] getAndroidID: {}", error.what());
    return {};
  }
}

// A call on the class, so neither a link nor the activity is involved.
void BaseNativeAgent::InitScreenShotUtil(bool needRequestPermission) {
  engine::Host::Get().Call(engine::HostTarget::Class(std::string(kScreenShotClass)), "Init",
                           {needRequestPermission});
}

void BaseNativeAgent::recvScreenShotNoPermission(const std::string& extra) {
  Hub().Callback().onScreenShotNoPermission(extra);
}
void BaseNativeAgent::recvDetectScreenShot(const std::string& path) {
  Hub().Callback().onDetectScreenShot(path);
}
void BaseNativeAgent::recvMediaChange(const std::string& url) { Hub().Callback().onMediaChange(url); }

// Names are compared exactly, including letter case. A new handler needs its own branch here, or
// the host's message for it ends up reported as unhandled.
bool BaseNativeAgent::ReceiveHostMessage(std::string_view message, const std::string& text) {
  if (message == "recvOnCreate") {
    recvOnCreate(text);
  } else if (message == "recvConfirmExit") {
    recvConfirmExit(text);
  } else if (message == "recvScreenShotNoPermission") {
    recvScreenShotNoPermission(text);
  } else if (message == "recvDetectScreenShot") {
    recvDetectScreenShot(text);
  } else if (message == "recvMediaChange") {
    recvMediaChange(text);
  } else {
    // Keeps the base's own messages working, such as "recvSdkInitSuccess".
    return SdkAgent::ReceiveHostMessage(message, text);
  }
  return true;
}

}  // namespace sdk
