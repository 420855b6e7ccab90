#pragma once

#include "game/data/rows/account_rows.h"

namespace game {

class GameCompositePropertyItem;

// The account's levels, and the experience that a run earns.
struct GameProgressionSettings : Asset {
  ENGINE_CLASS(GameProgressionSettings)

  struct TargetExperienceMulti {
    ENGINE_RECORD(TargetExperienceMulti)
    int targetId = 0;
    float expMultiply = 0;
  };

  int expPassLevel = 10;
  int expFinishedTriggerRoom = 5;
  std::vector<TargetExperienceMulti> levelExpMultiList;  // Each holds from its level id on.
  std::vector<TargetExperienceMulti> difficultyExpMultiList;

  // Derived by SetLevelList.
  int MaxLevel = 0;
  std::vector<ProgressionLevelData> levelList;
  std::vector<int> levelUpTotalExp;

  void SetLevelList(std::vector<ProgressionLevelData> levels);
  // Derives the top level and the running totals from the level list.
  void InitFromLeveList();
  // From this level to the next; 0 at the top.
  int GetLevelUpExp(int level) const;
  // From level 1 to the one after this.
  int GetTotalLevelUpExp(int level) const;
  int CalculatePlayerLevelByExp(int exp) const;
  // For leaving this level behind.
  GamePropertyItem GetLevelUpAward(int level) const;
  GameCompositePropertyItem GetCompositeLevelUpAward(int level) const;
  float GetMonsterBaseExp(int monsterId, bool isElite) const;
  float GetLevelExpMulti(int levelId) const;
  float GetPassLevelExp(int levelId) const {
    return GetLevelExpMulti(levelId) * static_cast<float>(expPassLevel);
  }
  float GetDifficultyMult(int difficultyId) const;
};

struct LevelInfo;

// A total of the account's experience.
struct ExperienceInfo {
  ExperienceInfo(int exp = 0) : value(exp) {}
  // What the top level takes.
  static ExperienceInfo Max();

  int Value() const { return value; }
  // Worked out on the first call and kept.
  int LevelValue() const;
  LevelInfo Level() const;
  std::string ToString() const;
  // Totals compare by their experience alone.
  auto operator<=>(const ExperienceInfo& other) const { return value <=> other.value; }
  bool operator==(const ExperienceInfo& other) const { return value == other.value; }

 private:
  int value = 0;
  mutable int level = -1;
};

// A level of the account.
struct LevelInfo {
  explicit LevelInfo(int level = 0) : level(level) {}
  static LevelInfo Max();

  int Value() const { return level; }
  bool HasNextLevel() const { return level < Max().level; }
  LevelInfo NextLevel() const { return LevelInfo(level + HasNextLevel()); }
  int SegmentExpValue() const;
  // The totals at which it begins and ends.
  int MinExpValue() const;
  int MaxExpValue() const;
  ExperienceInfo MinExp() const { return MinExpValue(); }
  ExperienceInfo MaxExp() const { return MaxExpValue(); }
  GamePropertyItem GetAward() const;
  std::string Name() const;
  auto operator<=>(const LevelInfo&) const = default;

 private:
  int level = 0;
};

}  // namespace game
