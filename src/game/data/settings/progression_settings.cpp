/*
 * Answers questions about account levels, experience and awards from one level table. SetLevelList
 * stores the table and derives the top level and running totals, which the lookups read, so it has
 * to come before them. The lookups take the row of level n from index n - 1, so rows must run
 * upwards from level 1 without gaps. ExperienceInfo and LevelInfo hold little more than a number
 * and put their questions to the settings that GameProgressionSystem shares.
 */
#include "game/data/settings/progression_settings.h"

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/records/game_property_item.h"
#include "game/flow/progression/game_progression_system.h"

namespace game {

ENGINE_DESCRIBE(GameProgressionSettings::TargetExperienceMulti) { ENGINE_FIELDS(targetId, expMultiply); }

ENGINE_DESCRIBE(GameProgressionSettings) {
  type.Base<Asset>();
  ENGINE_FIELDS(expPassLevel, expFinishedTriggerRoom, levelExpMultiList, difficultyExpMultiList);
}

GamePropertyItem ProgressionLevelData::LevelAward() const {
  return {levelUpAwardType, levelUpAwardInt1, levelUpAwardInt2};
}

void GameProgressionSettings::SetLevelList(std::vector<ProgressionLevelData> levels) {
  levelList = std::move(levels);
  InitFromLeveList();
}

// Rows of 100, 200 and 300 for levels 1 to 3 give a top level of 3 and totals of 100, 300 and 600.
void GameProgressionSettings::InitFromLeveList() {
  MaxLevel = levelList.empty() ? 0 : levelList.back().level;
  levelUpTotalExp.clear();
  int total = 0;
  for (const ProgressionLevelData& level : levelList) levelUpTotalExp.push_back(total += level.levelUpExp);
}

int GameProgressionSettings::GetLevelUpExp(int level) const {
  // The last row is shut out as well, since the top level has no next one: with three rows, level
  // 3 gives 0.
  if (level <= 0 || level >= std::ssize(levelList)) return 0;
  return levelList[level - 1].levelUpExp;
}

int GameProgressionSettings::GetTotalLevelUpExp(int level) const {
  if (level < 1 || levelUpTotalExp.empty()) return 0;
  // Levels past the table get the last total. The check above keeps negative levels from turning
  // into huge unsigned ones.
  return levelUpTotalExp[std::min<size_t>(level, levelUpTotalExp.size()) - 1];
}

// Pays for one level after another until the experience runs out. With steps of 100 and 200 and a
// top level of 3, 299 gives level 2 and exactly 300 gives level 3. Negative experience or an empty
// table gives 1.
int GameProgressionSettings::CalculatePlayerLevelByExp(int exp) const {
  int level = 1;
  while (level < MaxLevel) {
    exp -= GetLevelUpExp(level);
    if (exp < 0) break;
    ++level;
  }
  return level;
}

GamePropertyItem GameProgressionSettings::GetLevelUpAward(int level) const {
  if (level <= 0 || level >= std::ssize(levelList)) return {};
  return levelList[level - 1].LevelAward();
}

GameCompositePropertyItem GameProgressionSettings::GetCompositeLevelUpAward(int level) const {
  std::vector<GamePropertyItem> awards;
  for (int i = 1; i <= level; ++i) awards.push_back(GetLevelUpAward(i));
  return GameCompositePropertyItem::FromItems(awards);
}

// An elite gives what its plain monster gives.
float GameProgressionSettings::GetMonsterBaseExp(int monsterId, bool /*isElite*/) const {
  const MonsterData* monster = ValueOr(DataManager::Instance().monsters, monsterId);
  return monster ? monster->exp : 0;
}

// Expects ids in ascending order, and stops at the first one above the level. With 10 giving 2 and
// 20 giving 3, level 5 gets 1, level 15 gets 2 and level 20 gets 3.
float GameProgressionSettings::GetLevelExpMulti(int levelId) const {
  if (levelExpMultiList.empty()) return 1;
  for (size_t i = 0; i < levelExpMultiList.size(); ++i) {
    if (levelExpMultiList[i].targetId <= levelId) continue;
    return i == 0 ? 1.f : levelExpMultiList[i - 1].expMultiply;
  }
  return levelExpMultiList.back().expMultiply;
}

// Matches the id exactly, with no bands as for levels; an unlisted difficulty gets 1.
float GameProgressionSettings::GetDifficultyMult(int difficultyId) const {
  const auto found =
      std::ranges::find(difficultyExpMultiList, difficultyId, &TargetExperienceMulti::targetId);
  return found == difficultyExpMultiList.end() ? 1.f : found->expMultiply;
}

ExperienceInfo ExperienceInfo::Max() {
  const GameProgressionSettings& settings = GameProgressionSystem::Settings();
  // Stops one short of the top, because the total for a level includes the step out of it.
  return settings.GetTotalLevelUpExp(settings.MaxLevel - 1);
}

int ExperienceInfo::LevelValue() const {
  // A computed level is at least 1, so the initial -1 can mark one not yet worked out. A kept
  // level does not follow later changes to the table.
  if (level < 0) level = GameProgressionSystem::Settings().CalculatePlayerLevelByExp(value);
  return level;
}

LevelInfo ExperienceInfo::Level() const { return LevelInfo(LevelValue()); }

LevelInfo LevelInfo::Max() { return LevelInfo(GameProgressionSystem::Settings().MaxLevel); }

int LevelInfo::SegmentExpValue() const { return GameProgressionSystem::Settings().GetLevelUpExp(level); }

int LevelInfo::MinExpValue() const { return GameProgressionSystem::Settings().GetTotalLevelUpExp(level - 1); }

int LevelInfo::MaxExpValue() const { return GameProgressionSystem::Settings().GetTotalLevelUpExp(level); }

GamePropertyItem LevelInfo::GetAward() const {
  return GameProgressionSystem::Settings().GetLevelUpAward(level);
}

std::string ExperienceInfo::ToString() const { return fmt::format("Exp.{}", value); }

std::string LevelInfo::Name() const { return fmt::format("Lv.{}{}", level, HasNextLevel() ? "" : " (Max)"); }

}  // namespace game
