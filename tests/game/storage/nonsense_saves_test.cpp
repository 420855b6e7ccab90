// Saves that read as records but describe no game that can be: each is refused with a line in the log, and
// the game goes on from the title.
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/inventory.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/foundation/map/map_data.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/storage/records/save_data.h"
#include "game/storage/storage_file.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

// Writes saves holding one impossible value at a time, restarts the game on them and reads the
// outcome from the log, the title's focused entry and the files on disk. The fixture gathers
// warnings and errors through a log listener, and each case empties that list just before its
// restart, so a match comes from that restart alone. The first test spoils the saved run, the
// second the account's progress or wallet. Both build a new record for every case, so no change
// carries over, and both end by starting a run to show that the game still plays.
class NonsenseSaves : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    listener = OnLog().Subscribe([this](LogLevel level, std::string_view message) {
      if (level >= LogLevel::Warning) logged.emplace_back(message);
    });
  }
  void TearDown() override {
    // The callback holds a pointer to this fixture and appends to its vector, so it has to be gone
    // before the fixture is destroyed; a message logged later would otherwise write to a dead
    // object.
    OnLog().Unsubscribe(listener);
    MenuTest::TearDown();
  }

  bool Logged(std::string_view text) const {
    return std::ranges::any_of(logged, [&](const std::string& line) { return Contains(line, text); });
  }

  // A restart on progress started afresh, which asks for the controls again, up to the title.
  static void RestartOnFreshProgress() {
    // Taken as a copy before the stop, since Start receives it by move and the restart has to run
    // under the same settings.
    ApplicationConfig config = Application::Config();
    Application::Stop();
    Application::Start(std::move(config));
    ReachTheTitle();
  }

  static SessionPlayerInfo& Player(MainGameSaveData& run) { return *run.sessionData->playerInfos.at(0); }

  std::vector<std::string> logged;  // Warnings and errors, which name why a file was refused.
  ListenerId listener{};
};

TEST_F(NonsenseSaves, ARunThatCannotBeIsRefusedAndTheTitleOffersANewOne) {
  StartARun();
  Application::Quit();
  Step();
  RunSaveFile file;
  ASSERT_EQ(file.Load(), FileValidation::Valid);
  // Kept as bytes so that every case can decode a run of its own; the record inside the file
  // object is replaced by later saves and loads.
  const Bytes good = EncodeRecord(file.Data());
  ASSERT_NE(file.Data(), nullptr);

  using Change = void (*)(MainGameSaveData&);
  // The first member is a piece of the log line, not all of it, so "a layer of 1 by 1 in a map"
  // need not name the real map's size. "7 of 2" does rest on the run that StartARun makes.
  const std::pair<const char*, Change> cases[] = {
      {"level 999 does not exist", [](MainGameSaveData& run) { run.sessionData->LevelId = 999; }},
      {"hero 9999 is not in the table", [](MainGameSaveData& run) { Player(run).characterIds.at(0) = 9999; }},
      {"difficulty 77 does not exist", [](MainGameSaveData& run) { run.sessionData->difficultyId = 77; }},
      {"it plays character 7 of 2", [](MainGameSaveData& run) { Player(run).CurrentIndex = 7; }},
      {"Gold -50",
       [](MainGameSaveData& run) { Player(run).backpack->currency.insert_or_assign(Usage::Gold, -50); }},
      {"an energy capacity of -3", [](MainGameSaveData& run) { Player(run).UltraCapacity = -3; }},
      {"an energy of nan",
       [](MainGameSaveData& run) { Player(run).SpecialEnergy = std::numeric_limits<float>::quiet_NaN(); }},
      {"a position that is no number",
       [](MainGameSaveData& run) { run.playerPos.y = std::numeric_limits<float>::quiet_NaN(); }},
      {"the saved level has no map", [](MainGameSaveData& run) { run.mapData = nullptr; }},
      {"a map of -5 by 9", [](MainGameSaveData& run) { run.mapData->size = {-5, 9}; }},
      {"a layer of 1 by 1 in a map",
       [](MainGameSaveData& run) { run.mapData->preTileType.at(0) = Grid<TileType>(1, 1); }},
      {"a level time of -1", [](MainGameSaveData& run) { run.LevelTime = -1; }},
      {"a run time of inf",
       [](MainGameSaveData& run) { run.sessionData->time = std::numeric_limits<double>::infinity(); }},
  };
  // The unchanged run goes through the same save and restart first. Without this control, a run
  // that was never offered for some other reason would pass the check below that the focus is not
  // on "Continue".
  ASSERT_TRUE(file.Save(*DecodeRecord<std::shared_ptr<MainGameSaveData>>(good)));
  RestartGame();
  ASSERT_EQ(Focus(), "Continue") << "the run as it was saved is offered";
  for (const auto& [reason, change] : cases) {
    SCOPED_TRACE(reason);
    const auto run = DecodeRecord<std::shared_ptr<MainGameSaveData>>(good);
    change(*run);
    ASSERT_TRUE(file.Save(*run));
    logged.clear();
    RestartGame();
    EXPECT_TRUE(Logged(reason)) << "logged: " << Join(logged, " | ");
    EXPECT_NE(Focus(), "Continue");
    // The refused run leaves a readable file that holds a null record: loading succeeds, and there
    // is simply no run in it.
    EXPECT_EQ(file.Load(), FileValidation::Valid);
    EXPECT_EQ(file.Data(), nullptr) << "the run is gone";
  }
  StartARun();
}

// The account's files: refused, kept aside as a backup, and replaced by a fresh start.
TEST_F(NonsenseSaves, ProgressThatCannotBeIsSetAsideAndTheGameStartsAfresh) {
  RecordFile<SaveData> progress{"UserSaveData", StorageFile::Scope::Account};
  RecordFile<IapUserData> wallet{"IAP", StorageFile::Scope::Account};
  using Change = void (*)(SaveData&, IapUserData&);
  struct Case {
    const char* reason;
    // Says which of the two files the change spoils, and so which balance is expected to be lost.
    bool inWallet;
    Change change;
  };
  const Case cases[] = {
      {"-5 diamonds", false, [](SaveData& save, IapUserData&) { save.m_diamond = -5; }},
      {"-1 talent points", false, [](SaveData& save, IapUserData&) { save.m_talentPoint = -1; }},
      {"player level 0", false, [](SaveData& save, IapUserData&) { save.m_playerLevel = 0; }},
      {"-3 runs", false, [](SaveData& save, IapUserData&) { save.lastSessionId = -3; }},
      {"difficulty 77", false, [](SaveData& save, IapUserData&) { save.difficulty = 77; }},
      {"hero 9999", false, [](SaveData& save, IapUserData&) { save.lastCharacterIds = {1, 9999}; }},
      {"GameMode holds no value 4", false,
       [](SaveData& save, IapUserData&) { save.gameMode = static_cast<GameMode>(4); }},
      {"at level 99", false,
       [](SaveData& save, IapUserData&) {
         // A newly built record has no talents, so the status is added here. The id comes from the
         // running game's own table, so the level is what gets refused, not an unknown talent.
         save.GetOrAddTalentStatus(Game::Data().GetTalentList().at(0)->id).level = 99;
       }},
      {"-7 premium diamonds", true, [](SaveData&, IapUserData& iap) { iap.m_premiumDiamond = -7; }},
      {"a count of -2 for 1", true, [](SaveData&, IapUserData& iap) { iap.characterShards[1] = -2; }},
  };
  for (const auto& [reason, inWallet, change] : cases) {
    SCOPED_TRACE(reason);
    progress.Load();
    wallet.Load();
    // 40 and 3 are marks that a fresh start, with 0 of both, cannot show. With "-5 diamonds"
    // progress falls back to 0 while the wallet keeps 3; with "-7 premium diamonds" progress keeps
    // 40 and the wallet falls back to 0. One bad file must not cost the player the other.
    progress.data = SaveData{.m_diamond = 40, .haveConfigInput = true};
    wallet.data = IapUserData{.m_premiumDiamond = 3};
    change(progress.data, wallet.data);
    ASSERT_TRUE(progress.Save() && wallet.Save());
    logged.clear();
    RestartOnFreshProgress();
    EXPECT_TRUE(Logged(reason)) << "logged: " << Join(logged, " | ");
    EXPECT_EQ(UserDataManager::UserData().m_diamond, inWallet ? 40 : 0);
    EXPECT_EQ(UserDataManager::IAP().m_premiumDiamond, inWallet ? 0 : 3);
    EXPECT_EQ(progress.Load(), FileValidation::Valid) << "replaced by a fresh start";
    EXPECT_EQ(wallet.Load(), FileValidation::Valid);
  }
  size_t backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(DataDir() / "0"))
    backups += Contains(entry.path().filename().string(), "_backup_");
  // Ten cases leave ten backups: each refusal keeps a file of its own without overwriting an
  // earlier one, and the sound file of the pair is not set aside.
  EXPECT_EQ(backups, std::size(cases));
  StartARun();
}

}  // namespace
}  // namespace game
