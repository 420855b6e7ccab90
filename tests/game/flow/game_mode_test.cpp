// A run of either game mode plays that mode's levels, and spreads over them the core items that the game's
// constants set out for that mode, or those for every mode where it has none of its own.
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/game_const.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "support/engine_test.h"

namespace game {
namespace {

using GameModes = EngineTest;

// The entry that a run of the mode takes for the usage.
const GameConst::CoreDropSettings& EntryFor(Usage usage, GameMode mode) {
  const GameConst::CoreDropSettings* forEveryMode = nullptr;
  for (const GameConst::CoreDropSettings& entry : Game::Const().CoreDropSettingsList) {
    if (entry.Usage != usage) continue;
    if (entry.gameMode == mode) return entry;
    if (entry.gameMode == GameMode::None) forEveryMode = &entry;
  }
  return Deref(forEveryMode);
}

TEST_F(GameModes, ARunPlaysTheLevelsAndTheCoreItemsOfItsMode) {
  const struct {
    GameMode mode;
    int firstLevel;
  } cases[] = {{GameMode::Classic, 101}, {GameMode::Intense, 102}};
  int intenseEntries = 0;
  for (const GameConst::CoreDropSettings& entry : Game::Const().CoreDropSettingsList)
    intenseEntries += entry.gameMode == GameMode::Intense;
  EXPECT_GT(intenseEntries, 0) << "the second mode has core items of its own";

  for (const auto& [mode, firstLevel] : cases) {
    SCOPED_TRACE(EnumText(mode));
    GameSession& session = Game::Session();
    session.Reset();
    session.InitSession(1, 1, SpecialLevelType::None, 0, mode);
    EXPECT_EQ(session.gameMode, mode);
    EXPECT_EQ(session.LevelId, firstLevel);

    std::vector<int> planned, levels;
    for (const auto& [id, preset] : session.levelPresets) planned.push_back(id);
    for (const LevelMetaSetting* level : DataManager::Instance().GetLevelMetaInvariantList(mode))
      levels.push_back(level->id);
    EXPECT_EQ(planned, levels);
    // Every level of the mode has its share planned, the special road's as much as the regular one's.
    for (const auto& [id, preset] : session.levelPresets) EXPECT_FALSE(preset->dropNum.empty()) << id;

    std::set<Usage> usages;
    for (const GameConst::CoreDropSettings& entry : Game::Const().CoreDropSettingsList)
      usages.insert(entry.Usage);
    for (const Usage usage : usages) {
      const GameConst::CoreDropSettings& entry = EntryFor(usage, mode);
      float total = 0;
      for (const auto& [id, preset] : session.levelPresets) total += ValueOr(preset->dropNum, usage);
      EXPECT_GE(total, static_cast<float>(entry.TotalNumMin) - 1e-3f) << EnumText(usage);
      EXPECT_LE(total, static_cast<float>(entry.TotalNumMax) + 1e-3f) << EnumText(usage);
    }
  }
}

}  // namespace
}  // namespace game
