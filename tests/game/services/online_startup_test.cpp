// The game's start-up with the real bridge against the service peer: the distribution that the peer writes,
// the account panel until a guest signs in, and the steps after it in their order; a configuration that asks
// for an update ends the game with status 2.
#include <gmock/gmock.h>

#include <thread>

#include "engine/core/application.h"
#include "engine/host/desktop_host.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/ui/menu_test.h"
#include "game/ui/panels/dialogs.h"
#include "sdk/service_fixture.h"
#include "service_peer/distribution.h"

namespace game {
namespace {

class OnlineStartup : public sdk::ServiceTest {
 protected:
  void Configure(ApplicationConfig& config) override {
    distro = std::filesystem::temp_directory_path() / ("duskmere-online-" + std::to_string(::getpid()));
    config.streamingAssetsDir = distro;
  }
  void SetUp() override {
    ServiceTest::SetUp();
    // The streaming assets are read-only to the game, so the folder is written beside them and copied.
    const Path staged = DataDir() / "staged";
    service_peer::WriteDistribution(Peer(), staged);
    std::filesystem::create_directories(distro);
    std::filesystem::copy(
        staged, distro,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    Host::Install(std::make_unique<DesktopHost>(DesktopHostSettings{}));
  }
  void TearDown() override {
    ServiceTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(distro, ignored);
  }

  // Frames as the game runs them, until the condition holds or that much wall-clock time has passed: the
  // peer's answers take real time, however fast the frames go.
  static bool WaitFor(const std::function<bool()>& condition, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= end || Application::HasQuit()) return condition();
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  static PanelType Top() {
    const UIController* ui = UIController::Instance();
    const UIPanel* panel = ui ? ui->CurrentPanel() : nullptr;
    return panel ? panel->panelType : PanelType::None;
  }

  static std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const auto& request : Peer().Requests()) paths.push_back(request.path);
    return paths;
  }

  // The position of the first request to that path; -1 when there was none.
  static int PlaceOf(const std::vector<std::string>& paths, std::string_view path) {
    const auto found = std::find(paths.begin(), paths.end(), path);
    return found == paths.end() ? -1 : static_cast<int>(found - paths.begin());
  }

  static void Press(KeyCode key) {
    InjectInput::Key(key, true);
    Step(3);
    InjectInput::Key(key, false);
    Step(3);
  }

  Path distro;
};

TEST_F(OnlineStartup, AGuestSignsInAndTheStepsFollowInTheirOrder) {
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; })) << "the account panel waits for a sign-in";
  ASSERT_NE(Game::QVPlatform(), nullptr) << "a distribution starts the real bridge";
  EXPECT_FALSE(Game::QVPlatform()->HaveLogin);
  const std::vector<std::string> beforeSignIn = Paths();
  EXPECT_GE(PlaceOf(beforeSignIn, "/Time/UtcNow"), 0);
  EXPECT_LT(PlaceOf(beforeSignIn, "/Time/UtcNow"), PlaceOf(beforeSignIn, "/Configurator/Configurations"));
  EXPECT_LT(PlaceOf(beforeSignIn, "/Configurator/Configurations"),
            PlaceOf(beforeSignIn, "/Announcement/Announcements"));

  Press(KeyCode::F);  // the guest
  ASSERT_TRUE(WaitFor([] { return Game::HaveInited(); }, 60)) << testing::PrintToString(Paths());
  const std::vector<std::string> paths = Paths();
  const int binding = PlaceOf(paths, "/GameSave/TryAutoBindDevice");
  ASSERT_GT(binding, PlaceOf(paths, "/Announcement/Announcements"));
  EXPECT_GT(PlaceOf(paths, "/GameSave/FetchPlayerStatusV2"), binding);
  EXPECT_TRUE(Game::QVPlatform()->HaveLogin);
}

class ForcedUpdate : public OnlineStartup {};

TEST_F(ForcedUpdate, AnOutdatedBuildShowsItsDialogAndEndsWithStatusTwo) {
  Peer().Seed(
      "configurations",
      R"({"gameVersion": "", "configurations": "{\"Dynamic\": {\"forceUpdateVersion\": \"99.0.0\"}}"})");
  Scenes::Load("menu");
  const auto dialog = [] {
    return UIController::Instance() ? UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>()
                                    : nullptr;
  };
  ASSERT_TRUE(WaitFor([&dialog] { return dialog() || Application::HasQuit(); }));
  ASSERT_FALSE(Application::HasQuit()) << "the dialog comes first";
  EXPECT_THAT(dialog()->textRich->Text(), testing::HasSubstr("new version"));
  Press(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Application::HasQuit(); }));
  EXPECT_EQ(Application::ExitStatus(), Application::kExitStartFailed);
  EXPECT_EQ(PlaceOf(Paths(), "/Announcement/Announcements"), -1) << "nothing after the check";
}

}  // namespace
}  // namespace game
