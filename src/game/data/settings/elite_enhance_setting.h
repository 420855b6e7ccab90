#pragma once

#include "game/prelude.h"

namespace game {

class EnemyEntity;
struct AiSetting;
struct AttackSetting;
struct MonsterEliteData;

// The behaviours and attacks that elites can be given, and the operation that makes a monster one.
struct EliteEnhanceSetting : Asset {
  ENGINE_CLASS(EliteEnhanceSetting)
  struct Options {
    bool noSkill = false;
    int copyFrom = -1;  // The role that it is a copy of; a copy gets other attacks.
    bool noExtraAttack = false;
    bool isLoadGame = false;  // Its stats, effects and cooldowns come from the save.
    // Passed on by every caller as -1; the enhancement does not weigh them.
    float strength = -1;
    float specialPower = -1;
  };

  std::vector<std::shared_ptr<AiSetting>> aiSettingList;
  std::vector<std::shared_ptr<AttackSetting>> attackSettingList;
  // Set by SetValues; nothing in play reads them.
  float strength = 1;
  float specialPower = 1;

  // Does nothing to a monster without an elite row.
  void Enhance(EnemyEntity& enemy, const Options& options) const;
  void EnhanceOnLoadGame(EnemyEntity& enemy, Options options) const;
  void SetValues(float newStrength, float newSpecialPower);
  void Reset() {}
};

}  // namespace game
