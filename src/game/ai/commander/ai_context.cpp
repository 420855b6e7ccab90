/*
 * Answers questions about the running level from the current RunContext and from the loaded
 * DataManager. Nothing is cached: every call looks its source up again, so results follow a change
 * of run. Callers must accept a zero clock and null pointers.
 */
#include "game/ai/commander/ai_context.h"

#include "game/data/data_manager.h"
#include "game/data/settings/game_const.h"
#include "game/foundation/run_context.h"

namespace game::ai {

float LevelTime() {
  const RunContext* run = RunContext::Current();
  return run ? run->LevelClock() : 0;
}

MapData* LevelMap() {
  const RunContext* run = RunContext::Current();
  return run ? run->Map() : nullptr;
}

PlayerEntity* MyPlayer() {
  const RunContext* run = RunContext::Current();
  return run ? run->Hero() : nullptr;
}

AiSettingPtr DefaultAiSetting(AIState state) {
  if (!DataManager::IsLoaded()) return nullptr;
  const auto& defaults = DataManager::Instance().aiSetting;
  const auto found = defaults.find(state);
  return found != defaults.end() ? found->second : nullptr;
}

StateTimeOuts TimeOuts() {
  const GameConst* loaded = DataManager::IsLoaded() ? DataManager::Instance().gameConst : nullptr;
  if (!loaded) return {};
  // Filled by position, so the order must stay normal, loopExtra, max.
  return {loaded->AIStateTimeOutNormal, loaded->AIStateTimeOutLoopExtra, loaded->AIStateTimeOutMax};
}

}  // namespace game::ai
