// Every button of the developer settings, pressed in a live run through the function keys' door, with what
// it changed.
#include <gmock/gmock.h>

#include <fstream>
#include <regex>

#include "engine/reflect/type_info.h"
#include "engine/scene/scenes.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "game/ai/boss/boss_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/registry/run_draws.h"
#include "game/data/registry/tables.h"
#include "game/data/rows/level_rows.h"
#include "game/devtools/debug_action.h"
#include "game/devtools/inspector/editable_object_drawer.h"
#include "game/devtools/inspector/editable_object_handler.h"
#include "game/devtools/test_editable_object.h"
#include "game/effects/passive_controller.h"
#include "game/effects/summon_unit.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/quarn_log.h"
#include "game/foundation/types/ui_guidance_key.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/services/screens/panel_movie.h"
#include "game/storage/game_file.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/records/save_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/guidance/guidance_manager.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

using testing::HasSubstr;

// Records what the game logs while a button is pressed, and gives the table rows what they need to
// judge it. The rows are plain functions outside the class, so the helpers inherited from MenuTest
// are made public here. Log lines, the item snapshot and the scene generation are shared state: a
// press or the row loop sets them, and the checks after it read them.
class DebugFunctions : public MenuTest {
 protected:
  void SetUp() override {
    // Subscribes before the base set-up, so lines logged while the menu comes up are caught too.
    // Warnings go to one list and every other level to the other, so a check for a warning is not
    // met by the same text logged at another level.
    logs = OnLog().Subscribe([this](LogLevel level, std::string_view message) {
      (level == LogLevel::Warning ? warnings : infos).emplace_back(message);
    });
    MenuTest::SetUp();
  }
  void TearDown() override {
    // The listener writes into this fixture through a captured pointer, so it has to go while the
    // fixture still lives. Dropping it before the base tear-down also keeps shutdown lines out of
    // the lists.
    OnLog().Unsubscribe(logs);
    MenuTest::TearDown();
  }

 public:
  using MenuTest::Settle;
  using MenuTest::Step;
  using MenuTest::StepSeconds;
  using MenuTest::StepUntil;
  using MenuTest::Top;
  using MenuTest::UI;

  // As a function key calls it: refused, with a warning, where it cannot run.
  void Press(std::string_view name) {
    // The generation is noted before the call, because Arrive recognises the new scene by a higher
    // number. Both lists are emptied, so Warned and Told answer for this press and what follows
    // it. The item snapshot is not renewed here: within one row, the drops of several presses add
    // up.
    generation = Scenes::Generation();
    warnings.clear();
    infos.clear();
    DebugAction::DoFunction(name);
  }
  bool Warned(std::string_view text) const {
    // A substring is enough, so a row can quote the telling part of a message without the function
    // name or other details around it.
    return std::ranges::any_of(warnings,
                               [&](const std::string& line) { return line.find(text) != line.npos; });
  }
  bool Told(std::string_view text) const {
    return std::ranges::any_of(infos, [&](const std::string& line) { return line.find(text) != line.npos; });
  }

  // The settings are one shared object, so what a row changes is still there for the rows after
  // it. Rows therefore put back values that later rows count on, or leave them on purpose for the
  // next row to use.
  static DebugSettings& Settings() { return DebugSettings::Instance(); }
  // Looked up on every call and not kept, since a level change or a change of character can put
  // another hero in play between two checks.
  static PlayerEntity& Hero() { return Deref(GameController::MyPlayer()); }
  static GameController& Level() { return Deref(GameController::Instance()); }
  static std::vector<ItemEntity*> Items() {
    std::vector<ItemEntity*> items;
    for (RenderEntity* entity : ObjectsManager::Instance()->GetAllActiveEntities()) {
      // The cast keeps only items, and goods for sale count among them. The order is the one the
      // manager returns; rows that look at the back of this list take it to be the item dropped
      // last.
      if (auto* item = dynamic_cast<ItemEntity*>(entity)) items.push_back(item);
    }
    return items;
  }
  // The items that the last press dropped, by usage.
  std::vector<Usage> NewItems() const {
    std::vector<Usage> usages;
    for (ItemEntity* item : Items()) {
      // Items are told apart by address against the snapshot. The old pointers are only compared
      // and never followed, so an item that has vanished since does not matter here. An item that
      // appeared and was picked up again before this call is not reported.
      if (std::ranges::find(itemsBefore, item) == itemsBefore.end()) usages.push_back(item->data->usage);
    }
    return usages;
  }
  // In the level that the last press asked for, once it can be played.
  void Arrive() {
    // The generation must have risen, because the old level is still loaded and in play just after
    // the press and would meet the other two conditions at once. A failure here returns from
    // Arrive only: the row goes on, and the row loop stops after it.
    ASSERT_TRUE(StepUntil(
        [&] {
          return Scenes::Generation() > generation && !Scenes::IsLoading() && GameController::IsInGamePhase();
        },
        40));
    StepSeconds(0.5f);
    // The items lying in the new level become the baseline, so a later NewItems in the same row
    // does not take them for drops.
    itemsBefore = Items();
  }

  std::vector<std::string> warnings, infos;
  // The baseline for NewItems, taken before each row and again on arrival in a new level.
  std::vector<ItemEntity*> itemsBefore;
  // The scene generation at the last press; Arrive waits for a higher one.
  int generation = 0;
  ListenerId logs{};
};

// One button and its test. The name feeds the coverage check and the failure trace, while the
// check presses by itself, since many rows must prepare something first or press more than once.
// The name is only a view, so it has to point at text that outlives the row, as a literal does.
struct Row {
  std::string_view name;
  std::function<void(DebugFunctions&)> check;  // Sets up, presses, and looks at what changed.
};

// In the order of play: first what keeps the level, then what leaves it.
std::vector<Row> InALevel() {
  // Rows build on each other, so moving one can break another. For example, the rune gained by
  // DebugFunction_GetSpecificCertainRune is what DebugFunction_ResetUserData later needs to find,
  // and DebugFunction_DeleteGameSave removes the save made by the row before it.
  return {
      {"DebugFunction_NextLanguage",
       [](DebugFunctions& t) {
         // Pins the setting's starting value, so this row has to run before anything else that
         // touches the language.
         EXPECT_EQ(t.Settings().currentLanguage, 42);
         t.Press("DebugFunction_NextLanguage");
         EXPECT_NE(t.Settings().currentLanguage, 42) << "starts from the language shown";
       }},
      {"DebugFunction_PrevLanguage",
       [](DebugFunctions& t) {
         // Reads the language on show and not the setting. The row before moved the setting one on
         // while the shown language stayed, so one step back must land the setting on the shown
         // one again.
         const int shown = static_cast<int>(Game::ML().CurrentLanguage()->enumValue);
         t.Press("DebugFunction_PrevLanguage");
         EXPECT_EQ(t.Settings().currentLanguage, shown) << "one back is where it started";
       }},
      {"Action_GenMapNextStep",
       [](DebugFunctions& t) {
         t.Press("Action_GenMapNextStep");
         // The Chinese text is the refusal from the function keys' door: the function cannot be
         // triggered in the current situation. Rows that look for it prove that the validity test
         // stopped the call.
         EXPECT_TRUE(t.Warned("当前情景无法触发Function")) << "only in the step-by-step build";
         t.Settings().mapGenStepMode = true;
         t.Press("Action_GenMapNextStep");
         EXPECT_TRUE(t.Level().levelGen->GotoNextStep);
         t.Settings().mapGenStepMode = false;  // else the next level waits for its steps
       }},
      {"ReuseLevelRandomSeed",
       [](DebugFunctions& t) {
         t.Press("ReuseLevelRandomSeed");
         EXPECT_TRUE(t.Settings().useStationaryRandom);
         // The seed of the level in play is copied into the settings, and the fixed-seed switch
         // goes on with it. This row does not switch it off again.
         EXPECT_EQ(t.Settings().staionaryRandomSeed, Game::Session().currentSeed);
       }},
      {"Action_CreateTestEnemies",
       [](DebugFunctions& t) {
         t.Press("Action_CreateTestEnemies");
         EXPECT_TRUE(t.Warned("当前情景无法触发Function")) << "only in the monster test";
       }},
      {"Action_KillTestEnemies",
       [](DebugFunctions& t) {
         t.Press("Action_KillTestEnemies");
         EXPECT_TRUE(t.Warned("当前情景无法触发Function"));
       }},
      {"Action_ClearTestEnemies",
       [](DebugFunctions& t) {
         t.Press("Action_ClearTestEnemies");
         EXPECT_TRUE(t.Warned("当前情景无法触发Function"));
       }},
      {"DebugFunction_SkipNextGuidanceStep",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_SkipNextGuidanceStep");
         // This text differs from the refusal of the function keys' door, so the row tells a
         // missing tutorial apart from a button that may not be pressed at all.
         EXPECT_TRUE(t.Warned("the tutorial is missing")) << "no tutorial outside its level";
       }},
      {"DebugFunction_SkipGuidanceStepBlock",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_SkipGuidanceStepBlock");
         EXPECT_TRUE(t.Warned("the tutorial is missing"));
       }},
      {"DebugFunction_DropPowerUpSpecific",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropPowerUpSpecific");
         // Comparing the whole list checks the count as well as the kind: no drop, a second drop
         // or one of another usage all fail. The other single-drop rows work the same way.
         EXPECT_EQ(t.NewItems(), std::vector{Usage::PowerUpSpecific});
       }},
      {"DebugFunction_DropPowerUpHeart",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropPowerUpHeart");
         EXPECT_EQ(t.NewItems(), std::vector{Usage::PowerUpHeart});
       }},
      {"DebugFunction_DropScroll",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropScroll");
         EXPECT_EQ(t.NewItems(), std::vector{Usage::PowerUpScroll});
       }},
      {"DebugFunction_DropScrollLevelUp",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropScrollLevelUp");
         EXPECT_EQ(t.NewItems(), std::vector{Usage::PowerUpLevelUp});
       }},
      {"DebugFunction_DropPowerUpSpecificCertain",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropPowerUpSpecificCertain");
         // The setting is still 0 here, and 0 falls back to the power-up coded 2010503. The
         // dropped item carries the id of that power-up in value1, which is how the row knows that
         // the right one fell.
         const PowerUpData* whetstone = DebugSettings::FindCodedPowerUp(2010503);
         ASSERT_TRUE(whetstone) << "0 stands for the passive 10503";
         ASSERT_EQ(t.NewItems(), std::vector{Usage::PowerUpSpecific});
         EXPECT_EQ(t.Items().back()->data->value1, whetstone->id);
         t.Settings().debugDropSpecificId = 1;
         t.Press("DebugFunction_DropPowerUpSpecificCertain");
         EXPECT_TRUE(t.Warned("No power-up has the code 1")) << "a code of nothing drops nothing";
         // Back to 0, because the rows that follow start from the default: the shop row drops by
         // it, and the rune row expects to be refused for it.
         t.Settings().debugDropSpecificId = 0;
       }},
      {"DebugFunction_DropPowerUpSpecificCertainShop",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropPowerUpSpecificCertainShop");
         // Fatal, because the next line reads the last item and needs one to be there.
         ASSERT_EQ(t.NewItems().size(), 1u);
         EXPECT_TRUE(dynamic_cast<ShopItemEntity*>(t.Items().back())) << "for sale, not on the floor";
       }},
      {"DebugFunction_GetSpecificCertainRune",
       [](DebugFunctions& t) {
         const size_t runes = UserDataManager::UserData().runes.size();
         t.Press("DebugFunction_GetSpecificCertainRune");
         // Unlike the power-up drop, a code of 0 gives nothing here, and the rune count must stay
         // as it was. Only with 2010503 set does the count go up by one.
         EXPECT_TRUE(t.Warned("No power-up has the code 0")) << "the runes have no default code";
         EXPECT_EQ(UserDataManager::UserData().runes.size(), runes);
         // Left at this code at the end of the row, since the next row drops a rune by the same
         // setting and then clears it.
         t.Settings().debugDropSpecificId = 2010503;
         t.Press("DebugFunction_GetSpecificCertainRune");
         EXPECT_EQ(UserDataManager::UserData().runes.size(), runes + 1);
       }},
      {"DebugFunction_DropSpecificCertainRune",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropSpecificCertainRune");
         EXPECT_EQ(t.NewItems(), std::vector{Usage::Rune});
         // The bound is 4 against a drop height of five, which leaves one unit of slack in the
         // position.
         EXPECT_GT(t.Items().back()->Position().y, t.Hero().Position().y + 4) << "five above the hero";
         t.Settings().debugDropSpecificId = 0;
       }},
      {"DebugFunction_DropUniqueRune",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropUniqueRune");
         EXPECT_EQ(t.NewItems(), std::vector{Usage::Rune});
         EXPECT_EQ(t.Items().back()->data->id, 37);
       }},
      {"DebugFunction_DropCurrentWeaponItem",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropCurrentWeaponItem");
         EXPECT_EQ(t.NewItems(), std::vector{Usage::Weapon});
       }},
      {"DebugFunction_GetOtherCharacterWeapon",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_GetOtherCharacterWeapon");
         // Whether the run has drawn weapons of other characters is not fixed, so the row reads
         // the draw and expects the outcome that belongs to it: a warning for an empty list,
         // exactly one weapon otherwise.
         if (Game::Data().runDraws->otherCharWeaponTypesList.empty())
           EXPECT_TRUE(t.Warned("No other character's weapon")) << "a run without other weapons drops none";
         else
           EXPECT_EQ(t.NewItems(), std::vector{Usage::Weapon});
       }},
      {"DebugFunction_DropRandomItemGroup1",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropRandomItemGroup1");
         // Other items may fall with these and the order is open, so only the presence of all
         // three kinds is required.
         EXPECT_THAT(t.NewItems(), testing::IsSupersetOf({Usage::RecoverHp, Usage::RecoverMp, Usage::Gold}));
       }},
      {"DebugFunction_DropRandomItemGroup2",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropRandomItemGroup2");
         EXPECT_THAT(t.NewItems(), testing::Contains(Usage::Gold));
         EXPECT_GE(t.NewItems().size(), 2u);
       }},
      {"DebugFunction_DropSkillBooksOfAllThemes",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropSkillBooksOfAllThemes");
         EXPECT_THAT(t.NewItems(), testing::Each(Usage::PowerUpScroll));
         // The check on each item above also holds for an empty list, so this count is what proves
         // that anything fell.
         EXPECT_EQ(t.NewItems().size(), Game::Data().tables->effectThemesList.size()) << "one for each theme";
       }},
      {"DebugFunction_DropRune",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropRune");
         EXPECT_EQ(t.NewItems(), std::vector{Usage::Rune});
       }},
      {"DebugFunction_DropDiamond",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DropDiamond");
         EXPECT_EQ(t.NewItems(), std::vector{Usage::Diamond});
       }},
      {"DebugFunction_ChangeCharacter",
       [](DebugFunctions& t) {
         const int before = t.Hero().GetCharacterId();
         t.Press("DebugFunction_ChangeCharacter");
         t.StepSeconds(0.5f);
         // The hero is fetched anew after half a second of play, so the id read is that of whoever
         // is in play once the change has gone through.
         EXPECT_NE(t.Hero().GetCharacterId(), before);
       }},
      {"DebugFunction_SaveGame",
       [](DebugFunctions& t) {
         // Any earlier save is removed first, otherwise it would satisfy the check even if the
         // button wrote nothing.
         UserDataManager::DeleteGameSaveData();
         t.StepSeconds(2);  // Out of the start cell, so that the level can be saved.
         t.Press("DebugFunction_SaveGame");
         EXPECT_TRUE(UserDataManager::ExistGameSaveData(/*reload=*/true));
       }},
      {"DebugFunction_DeleteGameSave",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_DeleteGameSave");
         // The save from the row before is what gets deleted here; without it this check would
         // hold with no work done.
         EXPECT_FALSE(UserDataManager::ExistGameSaveData(/*reload=*/true));
       }},
      {"DebugFunction_ResetUserData",
       [](DebugFunctions& t) {
         // The runes gathered by the earlier rows make the reset visible. With none to lose, the
         // check after the press would prove nothing.
         ASSERT_FALSE(UserDataManager::UserData().runes.empty());
         t.Press("DebugFunction_ResetUserData");
         EXPECT_TRUE(UserDataManager::UserData().runes.empty());
       }},
      {"DebugFunction_ResetIAPData",
       [](DebugFunctions& t) {
         UserDataManager::IAP().RecordPurchase(1, 1);
         // Makes sure that the purchase really counts as sold out before the reset, so that the
         // change can only come from the button.
         ASSERT_TRUE(UserDataManager::IAP().CheckIsIapSoldOut(1, 1));
         t.Press("DebugFunction_ResetIAPData");
         EXPECT_FALSE(UserDataManager::IAP().CheckIsIapSoldOut(1, 1)) << "the wallet starts afresh";
       }},
      {"DebugFunction_ResetStatisticsData",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_ResetStatisticsData");
         // The quote mark in the pattern ties it to the start of a JSON string, so a name that
         // merely has Kill further inside does not count as a match.
         EXPECT_THAT(Game::Statistics().ExportToJson(), testing::Not(HasSubstr("\"Kill")));
       }},
      {"DebugFunction_ResetAllUserData",
       [](DebugFunctions& t) {
         t.Settings().debugDropSpecificId = 2010503;
         // The runes were emptied a few rows earlier, so one is added again to give the full reset
         // something to clear.
         t.Press("DebugFunction_GetSpecificCertainRune");
         t.Press("DebugFunction_ResetAllUserData");
         EXPECT_TRUE(UserDataManager::UserData().runes.empty());
         t.Settings().debugDropSpecificId = 0;
       }},
      {"Action_FinishGuidance",
       [](DebugFunctions& t) {
         t.Press("Action_FinishGuidance");
         // Runs ahead of the reset row, which then has finished guidance to undo.
         EXPECT_TRUE(GuidanceManager::Instance()->IsFinished());
       }},
      {"Action_ResetGuidance",
       [](DebugFunctions& t) {
         t.Press("Action_ResetGuidance");
         EXPECT_FALSE(GuidanceManager::Instance()->IsFinished());
       }},
      {"Action_SaveRuneRandom",
       [](DebugFunctions& t) {
         SaveData& save = UserDataManager::UserData();
         RandomGenerator::State words{};
         if (!save.gachaRandom.State().empty()) words = EngineRandomExtensions::Load(save.gachaRandom);
         // Flips some bits so that the live state differs from the stored one. If both were equal
         // from the start, the final comparison would pass without the button copying anything.
         words.s0 ^= 0x5a5a;
         const RandomState live = EngineRandomExtensions::Save(words);
         save.liveGachaRandom = live;
         t.Press("Action_SaveRuneRandom");
         EXPECT_EQ(save.gachaRandom.State(), live.State()) << "the draws' state as it stands is kept";
       }},
      {"DebugFunction_UploadQVCloudSave",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_UploadQVCloudSave");
         EXPECT_TRUE(t.Warned("keeps no cloud save"));
       }},
      {"DebugFunction_ClearQVCloudSave",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_ClearQVCloudSave");
         EXPECT_TRUE(t.Warned("keeps no cloud save"));
       }},
      {"DebugFunction_ClearBugTracing",
       [](DebugFunctions& t) {
         const std::filesystem::path counts = GameFilePath::FromPersistent("BugTracing/0", ".dat").GetPath();
         std::filesystem::create_directories(counts.parent_path());
         // The stream is a temporary, closed at the end of this statement, so the file is complete
         // on disk before the button is pressed. The folder is created first because opening a
         // file for writing does not create its directories.
         std::ofstream(counts) << "3";
         t.Press("DebugFunction_ClearBugTracing");
         EXPECT_FALSE(std::filesystem::exists(counts));
       }},
      {"DebugFunction_ReloadDataManager",
       [](DebugFunctions& t) {
         const PowerUpData* kept = DebugSettings::FindCodedPowerUp(2010503);
         // The id is copied out before the reload, so that reading it again through the old
         // pointer shows whether the old row is still alive and unchanged.
         const int keptId = kept->id;
         t.Press("DebugFunction_ReloadDataManager");
         EXPECT_EQ(kept->id, keptId) << "rows handed out before stay valid";
         EditableObjectHandler handler(t.Settings(), "Game");
         ASSERT_TRUE(handler.GetCustomOptions("GetOptions_Monsters", true));
         // A second reload while the handler, which has already listed the monsters, is still in
         // scope. The lookup after it shows that the tables are filled again.
         t.Press("DebugFunction_ReloadDataManager");
         EXPECT_TRUE(DebugSettings::FindCodedPowerUp(2010503));
       }},
      {"DebugFunction_ExportStatisticsManager",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_ExportStatisticsManager");
         bool exported = false;
         for (const auto& file : std::filesystem::directory_iterator(GameFilePath::GetSaveDataRootPath())) {
           const std::string name = file.path().filename().string();
           // The local time on the twelve-hour clock, and "json" with no dot before it.
           exported |= std::regex_match(name, std::regex(R"(StatisticsData_\d{8}_(0[1-9]|1[0-2])\d{4}json)"));
         }
         EXPECT_TRUE(exported);
       }},
      {"DebugFunction_OpenSaveFolder", [](DebugFunctions& t) { t.Press("DebugFunction_OpenSaveFolder"); }},
      {"DebugFunction_OpenDebugSettingsFile",
       [](DebugFunctions& t) { t.Press("DebugFunction_OpenDebugSettingsFile"); }},
      {"DebugFunction_ReloadDebugSettingsFile",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_ReloadDebugSettingsFile");
         EXPECT_TRUE(DebugSettings::wantRelaod);
       }},
      {"DebugFunction_ResetDebugSettingsFile",
       [](DebugFunctions& t) {
         // The row before left the flag set, so it is cleared here to show that this button raises
         // it by itself.
         DebugSettings::wantRelaod = false;
         t.Press("DebugFunction_ResetDebugSettingsFile");
         EXPECT_TRUE(DebugSettings::wantRelaod);
         EXPECT_FALSE(std::filesystem::exists(DebugSettings::FilePath.GetPath()));
       }},
      {"DebugFunction_ServerDebug1",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_ServerDebug1");
         EXPECT_TRUE(t.Warned("no game service is connected"));
       }},
      {"DebugFunction_ServerDebug2",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_ServerDebug2");
         EXPECT_TRUE(t.Told("==Debug信息== "));
       }},
      {"DebugFunction_TempFunction1",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_TempFunction1");
         EXPECT_TRUE(t.Told("styleCSL <size=120%>|</size>"));
       }},
      {"DebugFunction_TempFunction2",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_TempFunction2");
         // The same text as in the row before, yet not its echo: each press empties the recorded
         // lines first.
         EXPECT_TRUE(t.Told("styleCSL <size=120%>|</size>"));
       }},
      {"Action_GetWeapon",
       [](DebugFunctions& t) {
         t.Settings().getWeapon = WeaponType::Bow;
         t.Press("Action_GetWeapon");
         t.StepSeconds(0.5f);
         // Players in the list can be null, so each is tested before its weapon is read.
         EXPECT_TRUE(std::ranges::any_of(GameController::MyPlayers(), [](const auto& hero) {
           return hero && hero->currentWeaponType == WeaponType::Bow;
         })) << "the hero, or the partner who can draw a bow";
       }},
      {"DebugFunction_AddEffectsToMainPlayer",
       [](DebugFunctions& t) {
         // Each entry pairs a switch with an effect id, so 10102 is to be added and 10104 is
         // listed but off. Two presses add 10102 twice, and the record of added effects then holds
         // it twice.
         t.Settings().startAddingEffectIds = {{true, 10102}, {false, 10104}};
         t.Press("DebugFunction_AddEffectsToMainPlayer");
         t.Press("DebugFunction_AddEffectsToMainPlayer");
         EXPECT_TRUE(t.Hero().GetPassiveController()->HaveEffectId(10102));
         EXPECT_FALSE(t.Hero().GetPassiveController()->HaveEffectId(10104)) << "switched off";
         EXPECT_EQ(t.Settings().lastAddedEffectIds, (std::vector{10102, 10102}));
       }},
      {"DebugFunction_RemoveEffectsFromMainPlayer",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_RemoveEffectsFromMainPlayer");
         // One press has to undo both additions from the row before: the effect is gone entirely,
         // and the record of added effects is empty.
         EXPECT_FALSE(t.Hero().GetPassiveController()->HaveEffectId(10102));
         EXPECT_EQ(t.Settings().lastAddedEffectIds, std::vector<int>());
       }},
      {"DebugFunction_UpdateEffectsToMainPlayer",
       [](DebugFunctions& t) {
         t.Settings().startAddingEffectIds = {{true, 10104}};
         t.Press("DebugFunction_UpdateEffectsToMainPlayer");
         EXPECT_TRUE(t.Hero().GetPassiveController()->HaveEffectId(10104));
         // The record was emptied by the row before, so it now holds exactly the one effect that
         // the update added.
         EXPECT_EQ(t.Settings().lastAddedEffectIds, std::vector{10104});
       }},
      {"DebugFunction_RecoverStatus",
       [](DebugFunctions& t) {
         t.Hero().SetHp(1);
         // Here the button only leaves a request, which the hero answers during a later step. The
         // row first blocks the answer in two ways, by a resting hero and by a rest level, and
         // then lets it through.
         t.Hero().data->SetRest(true);
         t.Press("DebugFunction_RecoverStatus");
         t.Step(2);
         // Passing false looks at the request without taking it: the same question further down
         // still finds it there, with no press in between.
         EXPECT_TRUE(DebugAction::IsInvoked(DebugActionKey::RecoveryStatus, false))
             << "a resting hero leaves the request to the one in play";
         t.Hero().data->SetRest(false);
         // Swaps in a rest level for two steps and keeps the real type. It must be put back below,
         // or the request would stay unanswered and later rows would run in a level of the wrong
         // type.
         const LevelType level = std::exchange(Game::Session().levelType, LevelType::Rest);
         t.Step(2);
         EXPECT_TRUE(DebugAction::IsInvoked(DebugActionKey::RecoveryStatus, false))
             << "a rest level leaves the request to the next level";
         EXPECT_EQ(t.Hero().Hp(), 1);
         Game::Session().levelType = level;
         // Pressed again while the first request still waits. The two merge into one: a single
         // recovery fills the hit points, and nothing is left over to heal the hero at some later
         // moment.
         t.Press("DebugFunction_RecoverStatus");
         t.Step(2);
         EXPECT_EQ(t.Hero().Hp(), t.Hero().HpMax());
         EXPECT_FALSE(DebugAction::IsInvoked(DebugActionKey::RecoveryStatus, false))
             << "two asks, one answer";
       }},
      {"Action_ReceverHP",
       [](DebugFunctions& t) {
         t.Hero().SetHp(1);
         t.Press("Action_ReceverHP");
         // No step lies between press and check, so this recovery acts at once, unlike the request
         // in the row above.
         EXPECT_EQ(t.Hero().Hp(), t.Hero().HpMax());
       }},
      {"Action_ReceverMP",
       [](DebugFunctions& t) {
         t.Hero().SetMp(0);
         t.Press("Action_ReceverMP");
         EXPECT_EQ(t.Hero().Mp(), t.Hero().MpMax());
       }},
      {"Action_AddCurrency999999",
       [](DebugFunctions& t) {
         const int gold = BackpackData::Instance()->Gold();
         t.Press("Action_AddCurrency999999");
         // The gain is 99999, one digit shorter than the number in the button's name.
         EXPECT_EQ(BackpackData::Instance()->Gold(), gold + 99999);
       }},
      {"Action_AddCurrency100",
       [](DebugFunctions& t) {
         const int gold = BackpackData::Instance()->Gold();
         t.Press("Action_AddCurrency100");
         EXPECT_EQ(BackpackData::Instance()->Gold(), gold + 100);
       }},
      {"Action_AddKey",
       [](DebugFunctions& t) {
         const int silver = BackpackData::Instance()->Balance(Usage::KeySilver);
         const int gold = BackpackData::Instance()->Balance(Usage::KeyGold);
         t.Press("Action_AddKey");
         // Only a rise is required of both key balances, since the number of keys given is not
         // part of this test.
         EXPECT_GT(BackpackData::Instance()->Balance(Usage::KeySilver), silver);
         EXPECT_GT(BackpackData::Instance()->Balance(Usage::KeyGold), gold);
       }},
      {"Action_KillSummons",
       [](DebugFunctions& t) {
         EnemyEntity* pet = t.Hero().SummonFromPrefab(
             Deref(Game::Data().GetMonsterPrefab(Game::Data().monsters.begin()->first)), nullptr, nullptr,
             60);
         ASSERT_TRUE(pet);
         // An entry without a unit stands in for a summon that has already gone. The button has to
         // pass over it and still remove it from the list, next to killing the living one.
         t.Hero().AddSummon(std::make_shared<SummonUnit>());  // One whose unit is gone.
         t.Press("Action_KillSummons");
         // Read in the same frame as the press, with no step in between, while the killed pet's
         // object is still there.
         EXPECT_TRUE(pet->IsDead());
         EXPECT_TRUE(t.Hero().GetSummons().empty());
       }},
      {"DebugFunction_UIOnOff",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_UIOnOff");
         EXPECT_TRUE(t.Settings().disableUI);
         // The second press tests the way back, and also leaves the interface on for the rows that
         // open panels.
         t.Press("DebugFunction_UIOnOff");
         EXPECT_FALSE(t.Settings().disableUI);
       }},
      {"DebugFunction_CoreUIOnOff",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_CoreUIOnOff");
         EXPECT_TRUE(t.Settings().disableCoreUI);
         t.Press("DebugFunction_CoreUIOnOff");
         EXPECT_FALSE(t.Settings().disableCoreUI);
       }},
      {"Action_ReGenDecorateLights", [](DebugFunctions& t) { t.Press("Action_ReGenDecorateLights"); }},
      {"Action_PostProcessSetGray",
       [](DebugFunctions& t) {
         t.Press("Action_PostProcessSetGray");
         EXPECT_TRUE(t.Settings().enablePostEffect && t.Settings().enablePostColorGrading);
         EXPECT_EQ(t.Settings().setPostSaturation, 0);
       }},
      {"Action_PostProcessSetNormal",
       [](DebugFunctions& t) {
         t.Press("Action_PostProcessSetNormal");
         // Undoes the gray row: both switches have to be off, and the saturation returns from 0 to
         // 1.
         EXPECT_FALSE(t.Settings().enablePostEffect || t.Settings().enablePostColorGrading);
         EXPECT_EQ(t.Settings().setPostSaturation, 1);
       }},
      {"Action_TryCheckPlatformGeneralNotifyAsync",
       [](DebugFunctions& t) {
         t.Press("Action_TryCheckPlatformGeneralNotifyAsync");
         EXPECT_TRUE(t.Warned("no game service is connected"));
       }},
      {"DebugFunction_OpenUIGuidance",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_OpenUIGuidance");
         t.Settle();
         EXPECT_EQ(t.Top(), PanelType::GuidanceHighlight) << "the test lesson's first step";
       }},
      {"DebugFunction_UIGuidanceNextStep",
       [](DebugFunctions& t) {
         const auto& finished = UserDataManager::UserData().finishedUIGuidances;
         const int lesson = static_cast<int>(UIGuidanceKey::Test1);
         // The previous row opened the lesson. The list is held by reference, so the loop sees the
         // lesson arrive in it and stops; ten presses are the limit, so a lesson that never ends
         // fails the check below and does not hang the test.
         for (int step = 0; step < 10 && !finished.contains(lesson); ++step)
           t.Press("DebugFunction_UIGuidanceNextStep");
         t.Settle();
         EXPECT_TRUE(finished.contains(lesson)) << "its steps walked to the end";
         EXPECT_NE(t.Top(), PanelType::GuidanceHighlight);
       }},
      {"DebugFunction_AddNextGuideBookSection",
       [](DebugFunctions& t) {
         const size_t unlocked = GuidanceManager::Instance()->UnlockedSections().size();
         t.Press("DebugFunction_AddNextGuideBookSection");
         EXPECT_EQ(GuidanceManager::Instance()->UnlockedSections().size(), unlocked + 1);
       }},
      {"DebugFunction_OpenPanelMovie",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_OpenPanelMovie");
         auto* movie = UIController::Instance()->GetOpeningPanel<PanelMovie>(PanelType::Movie);
         ASSERT_TRUE(movie);
         EXPECT_EQ(Deref(movie->videoPlayer->Clip()).address, "Videos/CharacterMovies/Warrior.mp4");
         // Skips the film, so that its panel does not stay open and the next row looks at the one
         // it opened itself.
         movie->OnSkip();
       }},
      {"DebugFunction_OpenPanelMovieEnding",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_OpenPanelMovieEnding");
         auto* movie = UIController::Instance()->GetOpeningPanel<PanelMovie>(PanelType::Movie);
         ASSERT_TRUE(movie);
         EXPECT_EQ(Deref(movie->videoPlayer->Clip()).address, "Videos/EndingMovies/Ending1.mp4");
         movie->OnSkip();
       }},
      {"ClearStatisticItem",
       [](DebugFunctions& t) {
         t.Settings().recordItemToClear = RecordItem::PlayerKillEnemy;
         const std::string before = Game::Statistics().ExportToJson();
         t.Press("ClearStatisticItem");
         // The entire export is compared, so the row would notice a change to any statistic, not
         // only to the one selected.
         EXPECT_EQ(Game::Statistics().ExportToJson(), before) << "the statistics clear no single item";
         t.Settings().recordItemToClear = RecordItem::None;
       }},
      {"DebugFunction_SwitchBattleBgm",
       [](DebugFunctions& t) {
         const bool before = AudioManager::IsInBattle();
         t.Press("DebugFunction_SwitchBattleBgm");
         EXPECT_TRUE(AudioManager::IsInBattle());
         t.Press("DebugFunction_SwitchBattleBgm");
         EXPECT_FALSE(AudioManager::IsInBattle());
         (void)before;
       }},
      {"Action_SetVisitedUpdateVersion",
       [](DebugFunctions& t) {
         const Version before = UserDataManager::UserData().lastVisitedUpdatedVersion;
         t.Press("Action_SetVisitedUpdateVersion");
         EXPECT_EQ(UserDataManager::UserData().lastVisitedUpdatedVersion, before) << "none set";
         t.Settings().visitedUpdateVersionStr = "1.2.3.4";
         t.Press("Action_SetVisitedUpdateVersion");
         EXPECT_EQ(UserDataManager::UserData().lastVisitedUpdatedVersion, Version(1, 2, 3, 4));
       }},
      {"Action_SaveManual", [](DebugFunctions& t) { t.Press("Action_SaveManual"); }},
      {"RefreshQuarnLogTags",
       [](DebugFunctions& t) {
         // Logging once under this tag makes it known, so the refresh has something to collect. It
         // appears in the settings switched off, the next row flips it to on, and the one after
         // that applies it.
         QuarnLog::Info("DebugTest", "seen");
         t.Press("RefreshQuarnLogTags");
         EXPECT_THAT(t.Settings().quarnLogTags,
                     testing::Contains(std::pair(false, std::string("DebugTest"))));
       }},
      {"ReverseQuarnLogTags",
       [](DebugFunctions& t) {
         t.Press("ReverseQuarnLogTags");
         EXPECT_THAT(t.Settings().quarnLogTags, testing::Contains(std::pair(true, std::string("DebugTest"))));
       }},
      {"ApplyQuarnLogTags",
       [](DebugFunctions& t) {
         const auto switchTo = [&](bool enabled) {
           for (auto& [on, tag] : t.Settings().quarnLogTags) {
             if (tag == "DebugTest") on = enabled;
           }
           t.Press("ApplyQuarnLogTags");
           // Logged after the press, because the press empties the recorded lines. A tag that is
           // switched off must keep its line from reaching the listener at all.
           QuarnLog::Info("DebugTest", enabled ? "shown again" : "hidden now");
         };
         switchTo(false);
         EXPECT_FALSE(t.Told("hidden now"));
         switchTo(true);
         EXPECT_TRUE(t.Told("shown again"));
       }},
      {"DebugFunction_OpenUIPanel",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_OpenUIPanel");
         EXPECT_TRUE(t.Warned("the panel to open is missing"));
         t.Settings().debugToOpenPanel = PanelType::AbilitiesRandom;
         t.Press("DebugFunction_OpenUIPanel");
         EXPECT_EQ(t.Top(), PanelType::AbilitiesRandom);
         // Closed and settled before the row ends, because the next button opens the same panel
         // and its check must not be met by this one.
         t.UI().CurrentPanel()->Pop();
         t.Settle();
       }},
      {"DebugFunction_ResetAbilities",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_ResetAbilities");
         EXPECT_EQ(t.Top(), PanelType::AbilitiesRandom);
         t.UI().CurrentPanel()->Pop();
         t.Settle();
       }},
      {"DebugFunction_PickPowerUp",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_PickPowerUp");
         t.Settle();
         // The power-up goes straight to the hero, so nothing new lies on the ground even after
         // the game has settled.
         EXPECT_TRUE(t.NewItems().empty()) << "picked at once";
       }},
  };
}

// These rows load scenes or end the run, so the order is a route: each starts where the one before
// arrived. The boss skip, for instance, needs the boss level entered just before it, and the rows
// for the menu come last because no run is left after them.
std::vector<Row> LeavingTheLevel() {
  const auto arrives = [](std::string_view name, auto expect) {
    // Name and expectation are captured by value, because the row is called long after this
    // function has returned. The level id is read before the press, since the session already
    // holds the new one on arrival.
    return Row{name, [name, expect](DebugFunctions& t) {
                 const int level = Game::Session().LevelId;
                 t.Press(name);
                 t.Arrive();
                 expect(level);
               }};
  };
  return {
      arrives("DebugFunction_SaveAndLoadGame", [](int level) { EXPECT_EQ(Game::Session().LevelId, level); }),
      arrives("DebugFunction_NextLevel", [](int level) { EXPECT_EQ(Game::Session().LevelId, level + 1); }),
      {"DebugFunction_NextLevelSp",
       [](DebugFunctions& t) {
         // Copied and not referenced, because the session points at another level's data after the
         // press. With two or more exits the second is expected; with one or none the level id
         // stays the same, although Arrive still demands a freshly loaded scene.
         const std::vector<int> nexts = Game::Session().LevelMeta->nextLevels;
         const int level = Game::Session().LevelId;
         t.Press("DebugFunction_NextLevelSp");
         t.Arrive();
         EXPECT_EQ(Game::Session().LevelId, nexts.size() >= 2 ? nexts[1] : level)
             << "its special exit, if any";
       }},
      arrives("DebugFunction_GoRest", [](int) { EXPECT_TRUE(GameController::isRestLevel()); }),
      arrives("DebugFunction_NextChapter",
              [](int level) { EXPECT_EQ(Game::Session().Chapter(), level / 100 + 1); }),
      arrives("Action_GoEmptyBossLevel", [](int) { EXPECT_TRUE(GameController::isBossLevel()); }),
      {"Action_SkipBoss",
       [](DebugFunctions& t) {
         t.Press("Action_SkipBoss");
         t.Step(2);
         EXPECT_TRUE(
             std::ranges::all_of(t.Level().bosses, [](const auto& boss) { return !boss || boss->IsDead(); }));
       }},
      arrives("DebugFunction_GoBoss", [](int) { EXPECT_TRUE(GameController::isBossLevel()); }),
      {"DebugFunction_Restart",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_Restart");
         t.Arrive();
         EXPECT_EQ(Game::Session().LevelId, 101);
       }},
      {"Action_SkipArea",
       [](DebugFunctions& t) {
         t.Press("Action_SkipArea");
         EXPECT_FALSE(t.Level().currentTriggeredRoom);
       }},
      {"GameWin",
       [](DebugFunctions& t) {
         t.Press("GameWin");
         // Either victory panel will do, since which of the two appears is up to the run.
         EXPECT_TRUE(t.StepUntil([&] { return t.Top() == PanelType::Win || t.Top() == PanelType::WinTrue; }));
       }},
      arrives("Action_RestartJump",
              [](int) { EXPECT_FALSE(DebugSettings::TempJumpLevel) << "taken by the run"; }),
      {"GameLose",
       [](DebugFunctions& t) {
         t.Press("GameLose");
         EXPECT_TRUE(t.StepUntil([&] { return t.Top() == PanelType::Lose; }));
       }},
      {"DebugFunction_Restart",
       [](DebugFunctions& t) {
         t.Press("DebugFunction_Restart");
         EXPECT_TRUE(t.Warned("当前情景无法触发Function")) << "the run has ended";
         // The refused press has still noted the scene generation, so Arrive can wait for the run
         // started here. The next row needs that new run, since it has to kill a living hero.
         t.Level().StartNewGameWithCurrentCharacter();
         t.Arrive();
       }},
      {"Action_Suiside",
       [](DebugFunctions& t) {
         t.Press("Action_Suiside");
         EXPECT_TRUE(t.Hero().IsDead());
         EXPECT_TRUE(t.StepUntil([&] { return t.Top() == PanelType::Lose; }));
       }},
      {"Action_GoTestScene",
       [](DebugFunctions& t) {
         t.Press("Action_GoTestScene");
         EXPECT_EQ(t.Settings().jumpLevelId, -100);
         // The request is set at once and cleared when a run takes it, so waiting for it to clear
         // shows that the jump was acted on. A failure here is fatal, because the next row jumps
         // through the same settings.
         EXPECT_TRUE(DebugSettings::TempJumpLevel);
         ASSERT_TRUE(t.StepUntil([] { return !DebugSettings::TempJumpLevel; }, 20));
       }},
      {"Action_JumpToSelectLevel",
       [](DebugFunctions& t) {
         t.Settings().playSpecialLevel = SpecialLevelType::JumpLevel;
         t.Settings().jumpLevelId = 103;
         t.Press("Action_JumpToSelectLevel");
         t.Arrive();
         EXPECT_EQ(Game::Session().LevelId, 103);
         t.Settings().playSpecialLevel = SpecialLevelType::None;
       }},
      {"Action_GoMainScene",
       [](DebugFunctions& t) {
         t.Press("Action_GoMainScene");
         EXPECT_TRUE(t.StepUntil([] { return Scenes::Current() == "main" && !Scenes::IsLoading(); }));
       }},
      {"Action_GoSelectScene",
       [](DebugFunctions& t) {
         t.Press("Action_GoSelectScene");
         // Being in the menu is not enough: the pending request must be gone too, which shows that
         // the menu has dealt with it.
         EXPECT_TRUE(t.StepUntil(
             [] { return Scenes::Current() == "menu" && !DebugSettings::TempJumpSelectCharacter; }, 20))
             << "the menu takes the request and opens on the characters";
       }},
      {"Action_GoStartScene",
       [](DebugFunctions& t) {
         t.Press("Action_GoStartScene");
         // The game is already in the menu from the row before, so the scene name alone would pass
         // at once; the start panel on top is what tells the difference.
         EXPECT_TRUE(
             t.StepUntil([&] { return Scenes::Current() == "menu" && t.Top() == PanelType::Start; }, 20));
       }},
  };
}

// Checks the table against the buttons that the settings declare, then starts one run and sends
// every row through it in order.
TEST_F(DebugFunctions, EveryButtonDoesWhatItsRowSaysInALiveRun) {
  std::vector<Row> rows = InALevel();
  std::ranges::move(LeavingTheLevel(), std::back_inserter(rows));

  std::set<std::string_view> buttons, tested;
  for (const FunctionInfo& function : DebugSettings::StaticType().functions) {
    // Only functions with the button annotation count; other reflected functions of the settings
    // need no row.
    if (function.Annotation<EditableObject::FunctionAttribute>()) buttons.insert(function.name);
  }
  for (const Row& row : rows) tested.insert(row.name);
  // Works both ways: a button without a row fails, and so does a row whose button no longer
  // exists. Names are held in sets, so DebugFunction_Restart, which has two rows, counts once.
  EXPECT_EQ(tested, buttons) << "the table covers every button";
  // A floor under the count, so that buttons and rows cannot both dwindle unnoticed and still
  // agree with each other.
  EXPECT_GE(buttons.size(), 99u);

  StartARun();
  StepSeconds(0.5f);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    itemsBefore = Items();
    row.check(*this);
    // A fatal assertion inside a row leaves only that row's function, so the loop must ask for it
    // here. Going on would bury the cause under failures of the rows that rely on this one.
    if (HasFatalFailure()) return;
  }
}

// In the menu there is no run, no hero and no level: what needs them says so and changes nothing.
TEST_F(DebugFunctions, WithoutItsTargetAFunctionWarnsAndChangesNothing) {
  const TypeInfo& type = DebugSettings::StaticType();
  DebugSettings& settings = Settings();
  for (std::string_view name :
       {"DebugFunction_NextLevel", "DebugFunction_DropScroll", "Action_ReceverHP", "Action_KillSummons",
        "Action_AddCurrency100", "DebugFunction_SkipNextGuidanceStep", "DebugFunction_OpenUIPanel",
        "Action_GenMapNextStep", "Action_ReGenDecorateLights", "DebugFunction_DropPowerUpSpecificCertainShop",
        "DebugFunction_SkipGuidanceStepBlock", "DebugFunction_ServerDebug1",
        "DebugFunction_GetSpecificCertainRune", "DebugFunction_DropSpecificCertainRune"}) {
    SCOPED_TRACE(name);
    // These calls do not go through Press, so the warnings of the previous function have to be
    // cleared by hand.
    warnings.clear();
    const std::string before = ToJson(settings);
    (*type.FindFunction(name))(&settings);  // As the inspector's button would, without the validity test.
    EXPECT_FALSE(warnings.empty());
    // The settings are compared as text before and after, so a function that warns but has already
    // altered some saved value is caught as well.
    EXPECT_EQ(ToJson(settings), before);
  }
  EXPECT_EQ(Scenes::Current(), "menu");
  // A function could also have asked for a level without warning in time; no scene load may be
  // under way after all of them.
  EXPECT_FALSE(Scenes::IsLoading());

  Press("DebugFunction_NextLevel");
  EXPECT_TRUE(Warned("当前情景无法触发Function: DebugFunction_NextLevel"));
  Press("DebugFunction_NoSuchThing");
  // A name that does not exist gets the same refusal as a function that may not run here, with the
  // name attached.
  EXPECT_TRUE(Warned("当前情景无法触发Function: DebugFunction_NoSuchThing"));
}

TEST_F(DebugFunctions, AFunctionKeyCallsItsFunctionOnlyWhereItCanRun) {
  // Replaces whatever the key was bound to. F5 gets a function that works in the menu and F6 one
  // that needs a level, so a single step shows both the call and the refusal.
  Settings().DebugFunctionKeys.insert_or_assign(KeyCode::F5, "DebugFunction_UIOnOff");
  Settings().DebugFunctionKeys.insert_or_assign(KeyCode::F6, "DebugFunction_NextLevel");
  InjectInput::Key(KeyCode::F5, true);
  InjectInput::Key(KeyCode::F6, true);
  warnings.clear();
  Step();
  // The keys are released again straight after the step, so they do not remain held in the
  // injected input.
  InjectInput::Key(KeyCode::F5, false);
  InjectInput::Key(KeyCode::F6, false);
  EXPECT_TRUE(Settings().disableUI);
  EXPECT_TRUE(Warned("当前情景无法触发Function: DebugFunction_NextLevel")) << "no level in the menu";
}

// A bound action runs once for any number of requests before the next update; unbinding removes the binding
// whatever action is named, and the request then waits for a poller.
TEST_F(DebugFunctions, ABoundActionRunsOncePerRequestUntilItIsUnbound) {
  int ran = 0;
  DebugAction::BindAction(DebugActionKey::RecoveryStatus, [&ran] { ++ran; });
  DebugAction::Invoke(DebugActionKey::RecoveryStatus);
  DebugAction::Invoke(DebugActionKey::RecoveryStatus);
  DebugAction::Update();
  // The second update finds nothing to do: the first one answered both requests with a single run,
  // so the counter stands at 1 and not at 2.
  DebugAction::Update();
  EXPECT_EQ(ran, 1);
  // The empty action is not the one that was bound, yet the binding goes. This also matters for
  // lifetime, because the bound action refers to a local counter that ends with this test.
  DebugAction::UnbindAction(DebugActionKey::RecoveryStatus, [] {});
  DebugAction::Invoke(DebugActionKey::RecoveryStatus);
  DebugAction::Update();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(DebugAction::IsInvoked(DebugActionKey::RecoveryStatus)) << "left for a poller";
}

}  // namespace
}  // namespace game
