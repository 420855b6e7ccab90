#pragma once

#include "game/prelude.h"

namespace game {

class EnemyEntity;
class GameProgressionPopup;
struct TriggerRoom;
struct GameProgressionSettings;
struct ExperienceInfo;
struct LevelInfo;

// Gathers experience during a run, adds it to the account when the run ends, and grants the award of each
// account level reached.
class GameProgressionSystem {
 public:
  // Nothing to set up beyond the object itself.
  void Init() {}

  static const GameProgressionSettings& Settings();
  static ExperienceInfo CurrentExp();
  // The account's experience before the last count.
  ExperienceInfo LastExp() const;

  // At every level start.
  void OnStartSession();
  void OnPlayerKillEnemy(const EnemyEntity& enemy);
  void OnPlayerKillEnemy(int monsterId);
  // Every room pays the same.
  void OnFinishedTriggerRoom(const TriggerRoom& room);
  void OnPassLevel(int levelId);

  void CountSessionExperience();
  void CountExperience(float incExp);
  // Grants whatever the account has earned and not received.
  void CheckMissingAward();

  // Moves the popup's bar from the last count's starting point to the present.
  void ShowProgressionAnimation(GameProgressionPopup& ui, bool isWin,
                                std::function<void()> onAnimationFinished);
  void ShowPopupProgressionAnimation(std::function<void()> onAnimationFinished);

 private:
  // Grants the award for leaving that level behind.
  void OnLevelUp(LevelInfo level);

  int lastDisplayExp = 0;
  Ref<GameProgressionPopup> popup;
};

}  // namespace game
