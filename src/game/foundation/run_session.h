#pragma once

#include "game/foundation/types/effect_types.h"
#include "game/foundation/types/flow_types.h"
#include "game/prelude.h"

namespace game {

struct ChapterSetting;
struct DifficultySettings;
struct LevelBasicSetting;
struct LevelMetaSetting;
struct LevelPresetData;
struct LevelSetting;
struct SessionPlayerInfo;

// What the rules below the run read of the run's session: its difficulty, its level's place and the level
// table it keeps. The session answers between levels too, since it lives across them; asking for it makes
// one when there is none yet, as GameSession::Shared does.
class RunSession {
 public:
  static RunSession& Current();

  // The rest level after level L has the id L plus this.
  static constexpr int EncodeRestLevelAdd = 10000;
  static int EncodeRestLevelId(int levelId) { return levelId + EncodeRestLevelAdd; }
  static bool TryDecodeRestLevelId(int& levelId) {
    const int decoded = levelId - EncodeRestLevelAdd;
    if (decoded < 0 || decoded >= EncodeRestLevelAdd) return false;
    levelId = decoded;
    return true;
  }

  // Null until a difficulty is chosen.
  virtual const DifficultySettings* CurrentDifficulty() const = 0;
  // The run's own copy of the level table, or null.
  virtual const std::shared_ptr<LevelBasicSetting>& LevelBasicSettings() const = 0;
  virtual int CurrentLevelId() const = 0;
  // The chapter and the section are 1 without a level, the order 0.
  virtual int Chapter() const = 0;
  virtual int Section() const = 0;
  virtual int LevelOrder() const = 0;
  // The level's rows and its chapter's settings, and those of its section where it has its own; null
  // without a level.
  virtual const LevelMetaSetting* LevelMetaSettings() const = 0;
  virtual const LevelSetting* LevelSettings() const = 0;
  virtual const ChapterSetting* ChapterSettings() const = 0;
  virtual const ChapterSetting* SectionSettings() const = 0;
  // What the generator is to place on the level; null without a level.
  virtual LevelPresetData* CurrentLevelPreset() const = 0;
  virtual bool IsSpeicalLevel(SpecialLevelType type) const = 0;
  // The special exit leads nowhere, or to a level that is still locked.
  virtual bool IsNextSpLock() const = 0;
  // Of the players' talents in the run.
  virtual bool CheckAnyPlayerHaveTalent(EffectSubType metaTalentType) const = 0;
  // Never below `defaultValue`.
  virtual float FindPlayersHighestTalent(EffectSubType metaTalentType, EffectParameter parameter,
                                         float defaultValue) const = 0;
  // Every player's record in the run, by seat; and the local player's, null before the run has one.
  virtual const std::vector<std::shared_ptr<SessionPlayerInfo>>& PlayerInfos() const = 0;
  virtual SessionPlayerInfo* LocalPlayerInfo() const = 0;

 protected:
  RunSession() = default;
  RunSession(const RunSession&) = default;
  RunSession& operator=(const RunSession&) = default;
  ~RunSession() = default;
};

}  // namespace game
