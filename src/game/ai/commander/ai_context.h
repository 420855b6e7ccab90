#pragma once

#include <map>
#include <memory>

#include "game/ai/core/ai_setting.h"
#include "game/ai/core/global_enemy_controller.h"

namespace game {
class MapData;
class PlayerEntity;
}  // namespace game

// What every part of the commander asks of the level it plays in. Outside a dungeon there is no controller:
// time stands still, nobody limits the crowd and there is no hero to face.
namespace game::ai {

float LevelTime();

inline GlobalEnemyController* Crowd() { return GlobalEnemyController::Instance(); }

MapData* LevelMap();

PlayerEntity* MyPlayer();

// The design data's setting for a state that a role lists without one of its own; null when there is none.
AiSettingPtr DefaultAiSetting(AIState state);

// How long a state may last before the AI is taken to be stuck in it.
struct StateTimeOuts {
  float normal = 5;
  float loopExtra = 3;
  float max = 15;
};

// The design data's values, or these before it is read.
StateTimeOuts TimeOuts();

}  // namespace game::ai
