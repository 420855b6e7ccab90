// What the shared rules ask of the run in progress: its heroes' talents, which unlock combo steps, its light
// and its time scale. Outside a run they fall back on the save and the defaults.
#include "game/data/data_manager.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/session_player_info.h"
#include "game/data/settings/game_setting.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"

namespace game::GameFunctions {

// Judges the step by the talent level of the run or, outside one, of the save.
bool CheckIsComboPathUnlockedGameSession(const OneWeaponTypeSetting& weaponSetting,
                                         const WeaponComboSetting& targetCombo) {
  return CheckIsComboPathUnlocked(weaponSetting, targetCombo,
                                  GetMetaLevelInGameSessionOrUserData(EffectSubType::MetaComboLevel));
}

bool CheckIsComboPathUnlockedGameSession(const OneWeaponTypeSetting& weaponSetting, int num) {
  const int level = GetMetaLevelInGameSessionOrUserData(EffectSubType::MetaComboLevel);
  for (const WeaponComboSetting* step : weaponSetting.GetCombosForMetaLevel(level)) {
    // Several steps may carry the same number, so the search goes on past a locked one. A number
    // that no step at this level carries gives false.
    if (step->num == num && CheckIsComboPathUnlocked(weaponSetting, *step, level)) return true;
  }
  return false;
}

// Within a run the best talent among the players counts for all: levels 1 and 3 give 3. With no
// such talent the answer is 0, and the save is not consulted. It takes both a controller and a
// session to count as a run.
int GetMetaLevelInGameSessionOrUserData(EffectSubType effectSubType) {
  if (GameController::Instance() && GameSession::Shared()) {
    int highest = 0;
    for (const auto& [player, info] : GameController::Instance()->playerToPlayerInfo) {
      if (!info) continue;
      for (const auto& talent : info->GetAllTalentsByMetaType(effectSubType))
        highest = std::max(highest, talent->level);
    }
    return highest;
  }
  return UserDataManager::UserData().GetTalentLevelByType(effectSubType);
}

const LightSetting& GetLightSetting() {
  // Asks for the session alone, so its light applies even while no controller exists.
  if (const auto& session = GameSession::Shared()) return session->GetLightSetting();
  return DataManager::Instance().gameSetting->defaultLightSetting;
}

void ResetTimeScale() {
  if (GameController* controller = GameController::Instance()) {
    controller->ResetTimeScale();
    return;
  }
  // With no controller to do it, the scale and the fixed step are both put back here, so that
  // neither keeps a value from a slowed run.
  Clock::SetTimeScale(1);
  Clock::SetFixedStep(GameController::GetTargetFixedTimeStep());
}

}  // namespace game::GameFunctions
