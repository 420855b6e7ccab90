#include "sdk/kit/agents/agent_kinds.h"

#include "engine/reflect/type.h"
#include "sdk/kit/agents/agent_hub.h"

namespace sdk {

ENGINE_DESCRIBE(BaseAccountAgent) { type.Base<SdkAgent>(); }
ENGINE_DESCRIBE(EmptyAccountAgent) { type.Base<BaseAccountAgent>(); }
ENGINE_DESCRIBE(BaseAdAgent) { type.Base<SdkAgent>(); }
ENGINE_DESCRIBE(EmptyAdAgent) { type.Base<BaseAdAgent>(); }
ENGINE_DESCRIBE(BaseSpecialAgent) { type.Base<SdkAgent>(); }
ENGINE_DESCRIBE(EmptySpecialAgent) { type.Base<BaseSpecialAgent>(); }

void BaseAccountAgent::recvLogin(const std::string& arg) { Hub().Callback().onLogin(arg, this); }

void BaseAccountAgent::recvLoginFail(const std::string& arg) {
  Hub().Callback().onLoginFail(SdkError("DefaultError", arg), this);
}

void BaseAccountAgent::recvLogout(const std::string&) {
  Hub().SetUserInfo(UserInfo{});
  Hub().Callback().onLogout(this);
}

void BaseAccountAgent::recvSwitchUser(const std::string& arg) { Hub().Callback().onSwitchUser(arg, this); }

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

}  // namespace sdk
