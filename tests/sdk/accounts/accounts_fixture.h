#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/localization.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/kit/config/grant_types.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/service_core.h"
#include "service_peer/store.h"

namespace sdk::accounts {

// A service core on the peer over pinned TLS, a distribution whose players sign in as guests or with an
// e-mail address or phone number, and the account state made on it. Every message, loading window and
// dialog that the flows raise is recorded; dialogs can be answered.
class AccountsTest : public ServiceTest {
 protected:
  struct Dialog {
    std::string title, content;
    std::function<void()> confirm, cancel;
  };

  void SetUp() override {
    ServiceTest::SetUp();
    const std::string api = "api." + Peer().MakerDomain();
    TransportSettings::Install(
        {.TrustedRootCertHashes = {Peer().RootThumbprint()},
         .makerDomain = Peer().MakerDomain(),
         .connectRedirects = {
             {.host = api, .toHost = "127.0.0.1", .toPort = PortOf(service_peer::Chain::Pinned)}}});
    core = std::make_unique<VelkaroServiceCore>("https://" + api, "English", Config());
    core->Context->PrepareHttpClient(core->HttpClient());
    MakeState();
    CommonUiUtil::ShowMsgAction.Subscribe(
        [this](UiParent, const std::string& text, float) { messages.push_back(text); });
    CommonUiUtil::ShowLoadingAction.Subscribe(
        [this](UiParent, float seconds, const std::string&) { loadings.push_back(seconds); });
    CommonUiUtil::ShowDialogAction.Subscribe(
        [this](UiParent, const std::string& title, const std::string& content, std::function<void()> confirm,
               std::function<void()> cancel,
               CommonUiUtil::DialogOption) { dialogs.push_back({title, content, confirm, cancel}); });
    CommonUiUtil::ShowNewDialogAction.Subscribe([this](UiParent, const std::string& title,
                                                       const std::string& content, LabelledAction confirm,
                                                       LabelledAction cancel) {
      dialogs.push_back({title, content, confirm.second, cancel.second});
    });
  }
  void TearDown() override {
    AccountStateManager::Instance = nullptr;
    state.reset();
    ServiceTest::TearDown();
  }

  virtual GameConfig Config() {
    GameConfig config;
    config.Id = "game-1";
    config.Distro.Id = "distro-1";
    auto password = std::make_shared<PasswordAuthGrantType>();
    password->AllowLogin = PasswordAuthAccountType::PhoneAndEmail;
    password->AllowRegister = AllowRegister{.AccountType = PasswordAuthAccountType::Email};
    auto guest = std::make_shared<NativeAuthGrantType>();
    guest->Type = "Guest";
    config.Distro.GrantTypes = GrantTypeList{guest, password};
    return config;
  }

  // A new state over the same core, as after a restart.
  void MakeState() {
    AccountStateManager::Instance = nullptr;
    state.reset();
    state = std::make_unique<AccountStateManager>(*core, Config());
    AccountStateManager::Instance = state.get();
  }

  template <class T>
  static T Done(const engine::Task<T>& task, double seconds = 15) {
    EXPECT_TRUE(Finish(task, seconds)) << "still pending";
    return task.Result();
  }
  template <class T>
  static T Value(const Observable<T>& stream) {
    return Done(stream.Subscribe());
  }

  // The code that the peer last sent to the address, as its control endpoint gives it.
  std::string LastCode(const std::string& account) {
    const std::optional<std::string> found = Peer().State().Record("verification_code", account);
    EXPECT_TRUE(found) << "no code for " << account;
    return found ? nlohmann::json::parse(*found).at("code").get<std::string>() : "";
  }

  bool Logged(const std::string& keyword) {
    std::vector<std::string> found;
    return LogHelper::Instance().FindLog(keyword, found);
  }

  std::unique_ptr<VelkaroServiceCore> core;
  std::unique_ptr<AccountStateManager> state;
  std::vector<std::string> messages;
  std::vector<float> loadings;
  std::vector<Dialog> dialogs;
};

}  // namespace sdk::accounts
