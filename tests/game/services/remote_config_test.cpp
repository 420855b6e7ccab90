// The remote configuration as the peer serves it to a build of version 1.2.0: forced and recommended updates,
// the gift-code switch, the device limits, and what a document without members leaves in force.
#include <gmock/gmock.h>

#include <thread>

#include "engine/host/desktop_host.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/online_game.h"
#include "game/ui/menu_test.h"
#include "game/ui/panels/dialogs.h"
#include "sdk/service_fixture.h"
#include "service_peer/distribution.h"

namespace game {
namespace {

// Each test runs the game up to the account panel, then calls Check with one configuration
// document after another. Check seeds the peer, runs the platform's real check and answers the
// dialogs it raises, so a test sees the result and the dialog texts together. The platform object
// keeps its state between checks, so the order of documents within a test matters.
class RemoteConfigTest : public OnlineGame {
 protected:
  RemoteConfigTest() : OnlineGame("config") {}
  void Configure(ApplicationConfig& config) override {
    OnlineGame::Configure(config);
    // Set after the base configuration so that it wins. The versions in the documents below are
    // chosen around it: 1.1.9 is older, 1.2.0 equal and 1.5 newer.
    config.version = "1.2.0";
  }
  void SetUp() override {
    OnlineGame::SetUp();
    Scenes::Load("menu");
    ASSERT_TRUE(WaitFor([] {
      const UIPanel* panel = UIController::Instance() ? UIController::Instance()->CurrentPanel() : nullptr;
      return panel && panel->panelType == PanelType::Account;
    })) << "started";
  }
  // Null while no such dialog is open, which the waits in Check use as their condition.
  static PanelConfirmCmdOnly* Dialog() {
    return UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>();
  }

  struct Checked {
    bool result = false;
    std::vector<std::string> dialogs;  // their texts, in order; each is answered no, or closed
  };

  // Serves the document and checks it as the menu would after the minute has passed.
  static Checked Check(const std::optional<std::string>& document) {
    if (document) Peer().Seed("configurations", nlohmann_like(*document));
    QVSDKPlatform& platform = Deref(Game::QVPlatform());
    // Puts the last check far in the past; otherwise a second check within the minute would return
    // the previous answer without fetching the new document.
    platform.lastCheckRemoteConfigTime = -9999;
    Checked checked;
    const Task<bool> task = platform.CheckRemoteConfig();
    // The task can stop at a dialog until it is answered, so each pass waits for either the end or
    // a dialog, and handles one dialog.
    while (task.IsPending()) {
      EXPECT_TRUE(WaitFor([&task] { return !task.IsPending() || Dialog(); })) << "the check hangs";
      if (!task.IsPending()) break;
      // The text has to be read before Escape closes the dialog.
      checked.dialogs.push_back(Dialog()->textRich->Text());
      InjectInput::Key(KeyCode::Escape, true);
      Step(3);
      InjectInput::Key(KeyCode::Escape, false);
      // Without this wait the next pass could find the same dialog still open and record it twice.
      EXPECT_TRUE(WaitFor([] { return !Dialog(); }));
    }
    checked.result = task.Result();
    return checked;
  }

  // The seed: the document as the configurator's text member.
  static std::string nlohmann_like(const std::string& document) {
    // Only quotes and backslashes are escaped, so {"a": 1} becomes {\"a\": 1}. A document with raw
    // line breaks would not give valid JSON.
    std::string escaped;
    for (const char c : document) {
      if (c == '"' || c == '\\') escaped += '\\';
      escaped += c;
    }
    return R"({"gameVersion": "", "configurations": ")" + escaped + "\"}";
  }
};

TEST_F(RemoteConfigTest, VersionsDecideTheUpdates) {
  const Checked forced = Check(R"({"Dynamic": {"forceUpdateVersion": "1.2.0"}})");
  EXPECT_FALSE(forced.result) << "a build at the forced version must update";
  ASSERT_EQ(forced.dialogs.size(), 1u);
  EXPECT_THAT(forced.dialogs[0], testing::HasSubstr("Please update"));

  const Checked newer = Check(R"({"Dynamic": {"forceUpdateVersion": "1.1.9"}})");
  EXPECT_TRUE(newer.result);
  EXPECT_TRUE(newer.dialogs.empty());

  // The hotfix decides in place of the versions; the dynamic switches still apply.
  const Checked ignored = Check(
      R"({"Hotfix": {"updateKind": 0}, "Dynamic": {"forceUpdateVersion": "9.0", "apiVersionCode": 1}})");
  // By version alone 9.0 would force an update on 1.2.0; updateKind 0 lets the build through
  // without a dialog.
  EXPECT_TRUE(ignored.result);
  EXPECT_TRUE(ignored.dialogs.empty());
  EXPECT_EQ(Game::QVPlatform()->DynamicApiVersionCode(), 1);

  const Checked hotfixForced =
      Check(R"({"Hotfix": {"updateKind": 1, "updateUrl": "https://store.duskmere.test/"}})");
  EXPECT_FALSE(hotfixForced.result);

  // Asked once a process, whichever decision asks.
  const Checked recommended = Check(R"({"Dynamic": {"recommendUpdateVersion": "1.5"}})");
  // Escape declines the update, and a recommended one still lets the check pass. This check must
  // come before the next, which expects no dialog because the question has already been asked.
  EXPECT_TRUE(recommended.result);
  EXPECT_EQ(recommended.dialogs.size(), 1u);
  EXPECT_TRUE(
      Check(R"({"Hotfix": {"updateKind": 2, "updateUrl": "https://store.duskmere.test/"}})").dialogs.empty());
}

TEST_F(RemoteConfigTest, SwitchesAndLimits) {
  QVSDKPlatform& platform = Deref(Game::QVPlatform());
  // 1.2.0 is above the released 1.1.0, which outweighs the enable flag in the same document.
  EXPECT_TRUE(Check(R"({"Dynamic": {"releasedVersion": "1.1.0", "exchangeCode": {"enable": true}}})").result);
  EXPECT_FALSE(platform.EnableExchangeCode) << "a build newer than the released one offers no gift codes";
  EXPECT_FALSE(platform.OffersPage(IPlatformAPI::Page::ExchangeCode));
  EXPECT_TRUE(Check(R"({"Dynamic": {"releasedVersion": "1.2.0"}})").result);
  EXPECT_TRUE(platform.EnableExchangeCode);
  EXPECT_TRUE(Check(R"({"Dynamic": {"exchangeCode": {"enable": false}}})").result);
  EXPECT_FALSE(platform.EnableExchangeCode);
  EXPECT_TRUE(Check(R"({"Dynamic": {"releasedVersion": ""}})").result);
  EXPECT_FALSE(platform.EnableExchangeCode) << "nothing said: it stays as it was";

  // None of the documents so far has a deviceBinding member, so these are the defaults.
  EXPECT_EQ(platform.DaysToRebindDevice(), 7);
  EXPECT_EQ(platform.DeviceBindingMax(), 3);
  EXPECT_TRUE(Check(R"({"Dynamic": {"deviceBinding": {"days": 30, "count": 5}}})").result);
  EXPECT_EQ(platform.DaysToRebindDevice(), 30);
  EXPECT_EQ(platform.DeviceBindingMax(), 5);

  // A record without members, empty or null, is read as a document with neither member.
  for (const char* empty : {"", "null", "{}"}) {
    EXPECT_TRUE(Check(empty).result) << "[" << empty << "]";
    EXPECT_FALSE(platform.dynamicConfig) << "[" << empty << "]";
    // Back to 3 from the 5 served before: the limits follow the latest document and are not
    // carried over.
    EXPECT_EQ(platform.DeviceBindingMax(), 3);
  }
}

TEST_F(RemoteConfigTest, AtMostOneFetchAMinute) {
  QVSDKPlatform& platform = Deref(Game::QVPlatform());
  // Drops whatever was requested while the game started, so that the count below covers this test
  // alone.
  Peer().ClearRequests();
  ASSERT_TRUE(Check(R"({"Dynamic": {}})").result);
  // Called directly, since Check would reset the time of the last check and cause a second fetch.
  const Task<bool> again = platform.CheckRemoteConfig();
  ASSERT_TRUE(again.IsCompleted()) << "within the minute the last answer stands";
  EXPECT_TRUE(again.Result());
  int fetches = 0;
  // The comparison adds 1 for a matching path and 0 for any other request.
  for (const auto& request : Peer().Requests()) fetches += request.path == "/Configurator/Configurations";
  EXPECT_EQ(fetches, 1);
}

}  // namespace
}  // namespace game
