#pragma once

#include "game/foundation/types/effect_types.h"
#include "game/foundation/types/flow_types.h"
#include "game/prelude.h"

namespace game {

struct DifficultySettings;
struct LevelBasicSetting;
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
  // These are 1 without a level.
  virtual int Chapter() const = 0;
  virtual int LevelOrder() const = 0;
  virtual bool IsSpeicalLevel(SpecialLevelType type) const = 0;
  // The special exit leads nowhere, or to a level that is still locked.
  virtual bool IsNextSpLock() const = 0;
  // Of the players' talents in the run.
  virtual bool CheckAnyPlayerHaveTalent(EffectSubType metaTalentType) const = 0;
  // Never below `defaultValue`.
  virtual float FindPlayersHighestTalent(EffectSubType metaTalentType, EffectParameter parameter,
                                         float defaultValue) const = 0;
  // The local player's record in the run; null before the run has one.
  virtual SessionPlayerInfo* LocalPlayerInfo() const = 0;

 protected:
  RunSession() = default;
  RunSession(const RunSession&) = default;
  RunSession& operator=(const RunSession&) = default;
  ~RunSession() = default;
};

}  // namespace game
