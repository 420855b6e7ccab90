#include "sdk/realname/login_adapter.h"

#include "sdk/realname/account_links.h"
#include "sdk/realname/anti_addiction_client.h"
#include "sdk/realname/anti_addiction_poller.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::realname {
namespace {

engine::ListenerId& LoginListener() {
  static engine::ListenerId id{};
  return id;
}

engine::ListenerId& LogoutListener() {
  static engine::ListenerId id{};
  return id;
}

}  // namespace

LoginAdapter::LoginAdapter() { RegistCallback(); }

LoginAdapter::~LoginAdapter() {
  Links().loginResultForRealName.Unsubscribe(LoginListener());
  Links().logoutAction.Unsubscribe(LogoutListener());
}

void LoginAdapter::RegistCallback() {
  AccountLinks& links = Links();
  links.loginResultForRealName.Unsubscribe(LoginListener());
  LoginListener() =
      links.loginResultForRealName.Subscribe([this](bool ok) { SdkEventsOnLoginResultForRealName(ok); });
  links.logoutAction.Unsubscribe(LogoutListener());
  LogoutListener() = links.logoutAction.Subscribe([this](bool ok) { SdkEventsOnLogoutAction(ok); });
}

void LoginAdapter::SdkEventsOnLoginResultForRealName(bool isSuccess) {
  if (isSuccess) {
    LogHelper::Instance().Log(
        "[MT] LoginResultForRealName Success To Auto Set RealNamePolicy And AntiAddictionPolicy");
  }
}

void LoginAdapter::SdkEventsOnLogoutAction(bool isSuccess) {
  if (!isSuccess || !AntiAddictionPoller::HasInstance()) return;
  AntiAddictionPoller& poller = AntiAddictionPoller::Instance();
  // The play since the last update belongs to the signed-out player: record it before the duties stop.
  if (poller.IsPolling() && antiAddictionClient && antiAddictionClient->CurrenAntiAddictionPolicy) {
    antiAddictionClient->UpdateGameTimeCache();
  }
  poller.PausePolling();
}

}  // namespace sdk::realname
