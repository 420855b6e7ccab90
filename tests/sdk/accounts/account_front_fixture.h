#pragma once
// The game's online start-up against the peer, with the account package booted by the service facade on the
// distribution that the peer writes, and a stand-in channel whose account agent the host stand-in answers.

#include <gmock/gmock.h>

#include <filesystem>

#include "engine/core/protected_store.h"
#include "engine/host/desktop_host.h"
#include "engine/net/http.h"
#include "engine/reflect/json.h"
#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/session_cache.h"
#include "sdk/kit/config/grant_types.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/service_startup.h"

namespace sdk::accounts {

// The stand-in channel: an account agent that forwards to the host's native agent.
inline constexpr std::string_view kChannelBuild =
    R"({"accountAgentConfigs": [{"engineAgent": "ShangYouAccountAgent",
    "universalType": "ShangYou", "androidAgentInfo": {"androidAgent": "ShangYouAccount"}}]})";

class AccountFrontTest : public ServiceTest {
 protected:
  void Configure(engine::ApplicationConfig& config) override {
    distro = StreamingAssetsFolder("accounts");
    config.streamingAssetsDir = distro;
  }

  void SetUp() override {
    ServiceTest::SetUp();
    StageDistribution(distro);
    // The channel joins the distribution before the first frame starts the hub.
    std::shared_ptr<GameConfig> config = SdkConfigManager::LoadGameConfig();
    ASSERT_TRUE(config);
    if (withChannel) {
      // The channel's build asks the hub at once and again half a second later while it is not ready, and
      // says so as an error each time: whether the host has brought it up by the first asking is a race.
      AllowError("agentHub not ready");
      engine::FromJson(kChannelBuild, config->Distro.BuildConfig);
      auto channel = std::make_shared<NativeAuthGrantType>();
      channel->Type = "ShangYou";
      config->Distro.GrantTypes->push_back(channel);
    }
    SdkConfigManager::SetGameConfig(config);
    engine::Host::Install(std::make_unique<engine::DesktopHost>());
    const auto run = ServiceStartup::Run();
    ASSERT_TRUE(Finish(run, 30));
    ASSERT_TRUE(run.Result().ok) << run.Result().failure;
    Peer().ClearRequests();
  }

  void TearDown() override {
    ServiceTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(distro, ignored);
  }

  static AccountSdk& Accounts() { return *VelkaroService::GetSdk().Accounts; }
  static AccountStateManager& Manager() { return *AccountStateManager::Instance; }
  static SdkState& State() { return Manager().State; }
  static VelkaroServiceCore& Core() { return *VelkaroService::GetSdk().Core; }

  // The one result of a sign-in or renewal, after running frames until it came.
  static LoginGenericResult Await(const Observable<LoginGenericResult>& stream, double seconds = 30) {
    const Task<LoginGenericResult> task = stream.Subscribe();
    EXPECT_TRUE(Finish(task, seconds)) << "still waiting";
    return task.IsPending() ? LoginGenericResult{} : task.Result();
  }

  // The paths the peer was asked, oldest first, without the start-up's.
  static std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const auto& request : Peer().Requests()) paths.push_back(request.path);
    return paths;
  }

  // A control request to the peer, over the facade's own pinned client.
  static std::string Control(const std::string& path, const std::string& json) {
    engine::HttpRequest request{.method = "POST", .url = path, .body = json};
    request.headers.Set("Content-Type", "application/json");
    const auto sent = Core().HttpClient()->Send(std::move(request));
    EXPECT_TRUE(Finish(sent));
    return sent.Result().body;
  }

  static std::string UserId() { return std::to_string(State().User.Id); }

  static LoginGenericResult SignInAsGuest() {
    const LoginGenericResult result = Await(Accounts().Login(UniversalSdkType::Guest));
    EXPECT_TRUE(result.IsOk()) << engine::EnumText(result.Error.Error) << " " << result.Error.Description;
    return result;
  }

  engine::Path distro;
  bool withChannel = false;
};

// Records what the package shows through its hooks, while its own windows still show it.
struct ShownNotices {
  ShownNotices() {
    ids.push_back(CommonUiUtil::ShowMsgAction.Subscribe(
        [this](UiParent, const std::string& text, float) { messages.push_back(text); }));
    dialogIds.push_back(CommonUiUtil::ShowDialogAction.Subscribe(
        [this](UiParent, const std::string& title, const std::string& text, std::function<void()>,
               std::function<void()>,
               CommonUiUtil::DialogOption) { dialogs.push_back(title + " | " + text); }));
    newDialogId = CommonUiUtil::ShowNewDialogAction.Subscribe(
        [this](UiParent, const std::string& title, const std::string& text, LabelledAction agree,
               LabelledAction disagree) {
          dialogs.push_back(title + " | " + text);
          agreeAction = agree.second;
          disagreeAction = disagree.second;
        });
  }
  ~ShownNotices() {
    for (const auto id : ids) CommonUiUtil::ShowMsgAction.Unsubscribe(id);
    for (const auto id : dialogIds) CommonUiUtil::ShowDialogAction.Unsubscribe(id);
    CommonUiUtil::ShowNewDialogAction.Unsubscribe(newDialogId);
  }

  std::vector<std::string> messages, dialogs;
  std::function<void()> agreeAction, disagreeAction;
  std::vector<engine::ListenerId> ids, dialogIds;
  engine::ListenerId newDialogId{};
};

}  // namespace sdk::accounts
