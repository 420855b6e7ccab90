// The chest of a keeper's hall: which drop it rolls from, and the log line that says so.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/storage/statistics_manager.h"

namespace game {
namespace {

using BossTreasure = LevelPlay;

// Until a player has opened a chest of the top level, the keeper's chest rolls the first keeper's drop;
// afterwards the difficulty's own drop (1015 on the first difficulty) takes its place. The log names the drop
// once, as the chest is placed.
std::vector<std::string> BossTreasureLines(bool openedTopChest) {
  if (openedTopChest) StatisticsManager::Instance().CommonRecord(RecordItem::PlayerOpenedLv3Treasure);
  std::vector<std::string> lines;
  const auto listener = engine::OnLog().Subscribe([&lines](engine::LogLevel, std::string_view message) {
    if (message.starts_with("GenBossMapTreasure")) lines.emplace_back(message);
  });
  const LevelGeneratorNew* level = LevelPlay::Generate(104, 7);
  engine::OnLog().Unsubscribe(listener);
  if (!level || !level->GetBossMapTreasure()) return {"no keeper's chest"};
  return lines;
}

TEST_F(BossTreasure, TheFirstKeepersChestNamesItsDropInTheLog) {
  EXPECT_EQ(BossTreasureLines(false), std::vector<std::string>{"GenBossMapTreasure 1016"});
}

TEST_F(BossTreasure, AfterATopChestTheKeepersChestRollsTheDifficultysDrop) {
  EXPECT_EQ(BossTreasureLines(true), std::vector<std::string>{"GenBossMapTreasure 1015"});
}

}  // namespace
}  // namespace game
