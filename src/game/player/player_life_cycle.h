// How a hero is tied to its record and the level around it: the record's events, the summons and bullets
// that a saved run brings back, the status bar handed back to the level, and a hero made a copy of another.
#pragma once

#include <memory>

namespace game {

struct EffectDataNew;
class PlayerEntity;
class SkillState;

struct PlayerLifeCycle {
  using SkillPtr = std::shared_ptr<SkillState>;

  explicit PlayerLifeCycle(PlayerEntity& owner) : hero(owner) {}

  void SubscribeEquipment();
  void SubscribePowerUps();
  void UnsubscribeEquipment();
  void UnsubscribeRecord();
  void RestoreSummons();
  void RestoreBullets();
  void ReturnStatusUi();
  void SetCommanderCallbacks();
  void BecomeCopyOf(PlayerEntity& source, const EffectDataNew* effectData, float duration,
                    PlayerEntity* copyMaster);
  void FinishCopy(const PlayerEntity& source);

  PlayerEntity& hero;
  bool isInitialised = false;
  // A copy's effect, given when it is set up, and how long it lasts from when it started.
  const EffectDataNew* copyEffectData = nullptr;
  float copyDuration = 0;
  float copyStartTime = 0;
};

}  // namespace game
