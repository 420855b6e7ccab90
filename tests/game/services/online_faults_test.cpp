// Each awaited step of the online start-up, before the sign-in and after it, meets from the peer a dropped
// connection, a 500, a malformed body and a stalled body, and the start a wrong certificate. It ends in the
// retry dialog (whose cancel quits with status 2), in a sign-out back to the account panel, or goes on as its
// step says it may, and never waits for ever; no save file changes on the way.
#include <gmock/gmock.h>

#include <fstream>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/crypto.h"
#include "engine/host/desktop_host.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/ui/menu_test.h"
#include "game/ui/panels/dialogs.h"
#include "sdk/service_fixture.h"
#include "service_peer/distribution.h"

namespace game {
namespace {

using std::chrono::milliseconds;

// RetryDialog: the dialog, whose cancel quits as a failed start. GoesOn: the account panel shows all the
// same. After the sign-in: SignsOut: a message, then the account panel again; CloudRetry: the cloud save's
// dialog, whose sign-out brings the account panel again; ReachesTitle: the start ends at the title all the
// same.
enum class Outcome { RetryDialog, GoesOn, SignsOut, CloudRetry, ReachesTitle };

struct FaultCase {
  std::string name;
  std::string path;  // empty: every request meets the chain below in place of the pinned one
  service_peer::Fault fault;
  Outcome outcome;
  service_peer::Chain chain = service_peer::Chain::Forged;
};

void PrintTo(const FaultCase& test, std::ostream* out) { *out << test.name; }

service_peer::Fault Drop() { return {.drop = true, .times = 1000}; }
service_peer::Fault Status500() {
  return {.status = 500, .body = R"({"error": 100, "msg": "broken"})", .times = 1000};
}
service_peer::Fault Malformed() { return {.status = 200, .body = "{\"configurations\": [", .times = 1000}; }
service_peer::Fault Stall() { return {.stallAfterHeaders = true, .times = 1000}; }
service_peer::Fault Cut() { return {.cutAfterBytes = 5, .times = 1000}; }
// A byte every 8 s: never as long a pause as the client's time-out.
service_peer::Fault Drip() { return {.dripEvery = std::chrono::seconds(8), .times = 1000}; }

std::vector<FaultCase> Cases() {
  std::vector<FaultCase> cases;
  const std::pair<std::string, std::string> steps[] = {{"Time", "/Time/UtcNow"},
                                                       {"Configuration", "/Configurator/Configurations"},
                                                       {"Announcements", "/Announcement/Announcements"}};
  for (const auto& [step, path] : steps) {
    // The server's time falls back to the device's; the others ask the player whether to try again.
    const Outcome outcome = step == "Time" ? Outcome::GoesOn : Outcome::RetryDialog;
    cases.push_back({step + "Dropped", path, Drop(), outcome});
    cases.push_back({step + "Status500", path, Status500(), outcome});
    cases.push_back({step + "Malformed", path, Malformed(), outcome});
    cases.push_back({step + "Stalled", path, Stall(), outcome});
    cases.push_back({step + "Cut", path, Cut(), outcome});
  }
  // The steps after the guest's sign-in: the device, the cloud copies, the unclaimed grants and the wallet.
  const std::tuple<std::string, std::string, Outcome> later[] = {
      {"Binding", "/GameSave/TryAutoBindDevice", Outcome::SignsOut},
      {"CloudSave", "/KVSave/GetString", Outcome::CloudRetry},
      {"Grants", "/GameSave/CheckUnclaimedPlatformGeneralNotifies", Outcome::ReachesTitle},
      {"PlayerStatus", "/GameSave/FetchPlayerStatusV2", Outcome::ReachesTitle}};
  for (const auto& [step, path, outcome] : later) {
    cases.push_back({step + "Dropped", path, Drop(), outcome});
    cases.push_back({step + "Status500", path, Status500(), outcome});
    cases.push_back({step + "Malformed", path, Malformed(), outcome});
    cases.push_back({step + "Stalled", path, Stall(), outcome});
  }
  // The title's mask lasts no longer than the exchange's deadline.
  cases.push_back({"PlayerStatusDripped", "/GameSave/FetchPlayerStatusV2", Drip(), Outcome::ReachesTitle});
  cases.push_back({"ForgedCertificate", "", {}, Outcome::RetryDialog});
  cases.push_back({"LeafSignedCertificate", "", {}, Outcome::RetryDialog, service_peer::Chain::LeafSigned});
  cases.push_back({"ClientOnlyCertificate", "", {}, Outcome::RetryDialog, service_peer::Chain::ClientOnly});
  return cases;
}

// Every save file under the data folder with a digest of its bytes, but for the wallet: the status sync
// writes the service's balance there as soon as it has it, whatever fails after it.
std::map<std::string, std::string> SaveFiles(const Path& folder) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".save" || entry.path().filename() == "IAP.save") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    files[entry.path().string()] = std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

class OnlineFaults : public sdk::ServiceTest, public testing::WithParamInterface<FaultCase> {
 protected:
  void Configure(ApplicationConfig& config) override {
    distro = std::filesystem::temp_directory_path() / ("duskmere-faults-" + std::to_string(::getpid()));
    config.streamingAssetsDir = distro;
  }
  void SetUp() override {
    ServiceTest::SetUp();
    Game::AgreePolicy();  // at an earlier start
    const Path staged = DataDir() / "staged";
    service_peer::WriteDistribution(Peer(), staged);
    if (GetParam().path.empty()) PointAtChain(staged / service_peer::kServiceSettingsFile, GetParam().chain);
    std::filesystem::create_directories(distro);
    std::filesystem::copy(
        staged, distro,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    Host::Install(std::make_unique<DesktopHost>(DesktopHostSettings{}));
    // Each fault is logged on its way, but for the cloud copies', which the player is told of in a dialog;
    // what counts here is where the start-up ends.
    if (GetParam().outcome != Outcome::CloudRetry) ExpectError("");
  }
  void TearDown() override {
    MultiLanguage::Instance()->SetLanguage(Language::En());
    ServiceTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(distro, ignored);
  }

  static void PointAtChain(const Path& settings, service_peer::Chain chain) {
    std::ifstream in(settings);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string pinned = ":" + std::to_string(PortOf(service_peer::Chain::Pinned)) + "\"";
    const std::string forged = ":" + std::to_string(PortOf(chain)) + "\"";
    for (size_t at = text.find(pinned); at != std::string::npos; at = text.find(pinned, at))
      text.replace(at, pinned.size(), forged);
    std::ofstream(settings) << text;
  }

  static PanelConfirmCmdOnly* Dialog() {
    UIController* ui = UIController::Instance();
    return ui ? ui->GetOpeningPanel<PanelConfirmCmdOnly>() : nullptr;
  }

  static PanelType Top() {
    const UIController* ui = UIController::Instance();
    const UIPanel* panel = ui ? ui->CurrentPanel() : nullptr;
    return panel ? panel->panelType : PanelType::None;
  }
  static bool AccountPanelShows() { return Top() == PanelType::Account; }
  static bool AtTheTitle() { return Top() == PanelType::Start || Top() == PanelType::FirstControlSettings; }

  // Never in the frame that a dialog opened and took the keys: that frame's presses do not count.
  static void Press(KeyCode key) {
    Step();
    InjectInput::Key(key, true);
    Step(3);
    InjectInput::Key(key, false);
    Step(3);
  }

  Path distro;
};

TEST_P(OnlineFaults, EndsInTheRetryDialogOrGoesOnNeverHangs) {
  const FaultCase& test = GetParam();
  // The newer grant calls, with which the late start-up asks for the unclaimed grants.
  Peer().Seed("configurations",
              R"({"gameVersion": "", "configurations": "{\"Dynamic\": {\"apiVersionCode\": 1}}"})");
  const bool afterSignIn = test.outcome == Outcome::SignsOut || test.outcome == Outcome::CloudRetry ||
                           test.outcome == Outcome::ReachesTitle;
  if (!test.path.empty() && !afterSignIn) Peer().QueueFault(test.path, test.fault);
  // However the notices fail to come, the log says that they did not. There is one, so that a cut answer
  // is cut short of its end.
  if (test.path == "/Announcement/Announcements") {
    Peer().Seed("announcement", R"([{"id": "0a1b2c3d-0000-4000-8000-0000000000ac", "announcementKind": 1,
                                     "availableSince": "2020-01-01T00:00:00Z", "minimumGameVersion": "1.0.0",
                                     "announcementMultiLangKind": 0,
                                     "title": "The keep reopens", "payload": "Lamps are lit again."}])");
    ExpectError("拉取公告失败");
    // A stalled answer ends with the time-out, which cancels the request.
    if (test.fault.stallAfterHeaders) ExpectError("Canceled");
  }
  // The start-up goes on with the device's time after 5 s; the cancel at the time-out may come after that.
  if (test.path == "/Time/UtcNow" && test.fault.stallAfterHeaders) AllowError("Canceled");
  // One refused certificate is told in Chinese, the others in English.
  const bool inChinese = test.path.empty() && test.chain == service_peer::Chain::ClientOnly;
  if (inChinese) ASSERT_TRUE(MultiLanguage::Instance()->SetLanguage(Language::Sc()));
  const auto saves = SaveFiles(DataDir());
  Scenes::Load("menu");
  // A stalled body ends with the client's 10 s time-out.
  ASSERT_TRUE(WaitFor([] { return Dialog() || AccountPanelShows(); }, 40)) << "the start-up hangs";
  switch (test.outcome) {
    case Outcome::GoesOn: EXPECT_TRUE(AccountPanelShows()); break;
    case Outcome::RetryDialog:
      ASSERT_TRUE(Dialog());
      EXPECT_THAT(Dialog()->textRich->Text(),
                  testing::HasSubstr(inChinese ? "错误码：80" : "Error code: 80"));
      // A refused certificate is told as the step that it stopped, in the player's language.
      if (test.path.empty()) {
        EXPECT_THAT(
            Dialog()->textRich->Text(),
            testing::HasSubstr(inChinese ? "无法从服务器获取游戏配置。"
                                         : "The game's settings could not be fetched from the server."));
      }
      Press(KeyCode::Escape);
      // Neither the settings nor the notices given up on: the game does not reach the sign-in.
      ASSERT_TRUE(WaitFor([] { return Application::HasQuit(); }, 10)) << "cancel quits";
      EXPECT_EQ(Application::ExitStatus(), Application::kExitStartFailed);
      EXPECT_FALSE(AccountPanelShows());
      break;
    case Outcome::SignsOut:
    case Outcome::CloudRetry:
    case Outcome::ReachesTitle: {
      ASSERT_TRUE(AccountPanelShows());
      Peer().QueueFault(test.path, test.fault);
      Press(KeyCode::F);  // the guest
      // The grants are asked for again for 15 s, each stalled try ending with the 10 s time-out.
      ASSERT_TRUE(WaitFor([] { return Dialog() || AtTheTitle(); }, 60)) << "the start-up hangs";
      if (test.outcome == Outcome::ReachesTitle) {
        EXPECT_TRUE(AtTheTitle());
        EXPECT_TRUE(Game::HaveInited());
        break;
      }
      ASSERT_TRUE(Dialog());
      EXPECT_THAT(
          Dialog()->textRich->Text(),
          testing::HasSubstr(test.outcome == Outcome::SignsOut ? "you will be signed out"
                                                               : "The cloud save could not be fetched"));
      Peer().ClearFaults();
      Press(test.outcome == Outcome::SignsOut ? KeyCode::Return : KeyCode::Escape);
      ASSERT_TRUE(WaitFor([] { return AccountPanelShows() && !Game::QVPlatform()->HaveLogin; }, 20))
          << "signed out, the account panel asks again";
      EXPECT_FALSE(Application::HasQuit());
      break;
    }
  }
  EXPECT_EQ(SaveFiles(DataDir()), saves);
}

INSTANTIATE_TEST_SUITE_P(EachStep, OnlineFaults, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game

namespace game {
namespace {

class RetryDialog : public OnlineFaults {};

// Retry asks the service again, as often as the player likes; the answer that then comes lets the start go
// on.
TEST_P(RetryDialog, RetryingTwiceReachesTheAnswer) {
  Peer().QueueFault("/Configurator/Configurations", {.status = 500, .body = "{}", .times = 2});
  Scenes::Load("menu");
  for (int shown = 0; shown < 2; ++shown) {
    ASSERT_TRUE(WaitFor([] { return Dialog() != nullptr; }, 20)) << "the dialog, time " << shown + 1;
    EXPECT_THAT(Dialog()->textRich->Text(), testing::HasSubstr("\nError code: 8030"));
    Press(KeyCode::Return);
    ASSERT_TRUE(WaitFor([] { return Dialog() == nullptr; }, 5));
  }
  ASSERT_TRUE(WaitFor(AccountPanelShows, 20));
  int fetches = 0;
  for (const auto& request : Peer().Requests()) fetches += request.path == "/Configurator/Configurations";
  EXPECT_EQ(fetches, 3);
}

INSTANTIATE_TEST_SUITE_P(Configuration, RetryDialog,
                         testing::Values(FaultCase{
                             "Status500", "/Configurator/Configurations", {}, Outcome::RetryDialog}),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game
