// Plugs the real-name module into the service facade: the real-name client on the real-name gateway and
// the shared HTTP client, the anti-addiction client on it, and the service core's time as the server
// clock's source.
#include "engine/core/application.h"
#include "sdk/realname/account_links.h"
#include "sdk/realname/anti_addiction_client.h"
#include "sdk/realname/realname_client.h"
#include "sdk/realname/server_time_poller.h"
#include "sdk/transport/core/velkaro_service.h"

namespace sdk::realname {
namespace {

void AddRealName(VelkaroService& sdk, const std::string& gateway) {
  sdk.RealName = std::make_shared<RealNameClient>(sdk.HttpClient(), gateway);
  sdk.AntiAddiction = AntiAddictionClient::Create(sdk.RealName);
  ServerTimePoller::SetAutoSyncServerTimeFunc([]() -> engine::Task<std::optional<engine::DateTime>> {
    if (!VelkaroService::HasSdk() || !VelkaroService::GetSdk().Core)
      return []() -> engine::Task<std::optional<engine::DateTime>> { co_return std::nullopt; }();
    return VelkaroService::GetSdk().Core->GetUtcDateTimeFromRemoteServer().Subscribe();
  });
  if (!Links().quitApplication) Links().quitApplication = [] { engine::Application::Quit(); };
}

const bool kRegistered = [] {
  VelkaroService::Hooks().realName = AddRealName;
  Links().quitApplication = [] { engine::Application::Quit(); };
  return true;
}();

}  // namespace
}  // namespace sdk::realname
