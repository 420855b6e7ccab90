#pragma once
// A game whose online services are the suite's service peer: the peer's distribution staged in streaming
// assets of the test's own, the privacy policy agreed at an earlier start, and the desktop host.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/host/desktop_host.h"
#include "engine/platform/devices.h"
#include "game/flow/game.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/panels/ui_panel.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {

class OnlineGame : public sdk::ServiceTest {
 protected:
  // The streaming assets are named for the suite, such as "shop".
  explicit OnlineGame(std::string_view suite) : suite(suite) {}

  // Each suite (and each repeat of it) has a peer of its own, on other ports and under another root: the
  // service facade that an earlier suite's game made outlives its program and would still call that peer.
  static void SetUpTestSuite() {
    ServiceTest::SetUpTestSuite();
    sdk::VelkaroService::Reset();
    sdk::SdkConfigManager::Reset();
  }

  void Configure(ApplicationConfig& config) override {
    distro = StreamingAssetsFolder(suite);
    config.streamingAssetsDir = distro;
  }
  void SetUp() override {
    ServiceTest::SetUp();
    Game::AgreePolicy();  // at an earlier start
    StageDistribution(distro);
    Host::Install(std::make_unique<DesktopHost>(DesktopHostSettings{}));
  }
  void TearDown() override {
    ServiceTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(distro, ignored);
  }

  // The panel on top, or none: a wait that fails finds no panel rather than crashing on it.
  static PanelType Top() {
    const UIController* ui = UIController::Instance();
    const UIPanel* panel = ui ? ui->CurrentPanel() : nullptr;
    return panel ? panel->panelType : PanelType::None;
  }
  // A key pressed and let go, a few frames each, as a player's finger does.
  static void Tap(KeyCode key) {
    InjectInput::Key(key, true);
    Step(3);
    InjectInput::Key(key, false);
    Step(3);
  }

  Path distro;

 private:
  std::string_view suite;
};

}  // namespace game
