// Developer commands that hand a hero weapons.
#include "game/coop/networking_main_game_processor.h"
#include "game/data/data_manager.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/session_player_info.h"
#include "game/data/rows/role_rows.h"
#include "game/devtools/debug_action.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_control.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"

namespace game {
namespace {

void ShowWeaponMessage(const ItemData& weapon) { OnHudNotice(SimpleMessageNotice{weapon.GetShortDesc()}); }

}  // namespace

void PlayerEntity::CheatGetWeapon() {
  const CharacterData* row = DataManager::Instance().GetCharacterData(GetCharacterId());
  if (!row || row->weaponArray.empty()) return;
  std::vector<WeightInt> choices = row->weaponArray;
  const WeightInt* chosen = CommonFunctions::RandomWeightElement(choices);
  CheatGetWeaponType(static_cast<WeaponType>(chosen->value));
}

void PlayerEntity::CheatGetWeapon(WeaponType type, int skillId, int passiveId, int level,
                                  DamageType damageType) {
  if (type == WeaponType::None) return;
  const ItemPtr weapon =
      DataManager::Instance().GetSpecificPassiveIdWeapon(type, skillId, passiveId, level, damageType);
  if (!weapon) return;
  if (CanUseEquip(*weapon)) {
    EquipItemAndDropOld(weapon);
  } else if (RunControl* level = RunControl::Current()) {
    // A weapon of the partner's kind goes to the partner, who comes forward with it.
    level->ChangeCharacterAndEquipWeapon(nullptr, weapon, false);
  }
  ShowWeaponMessage(*weapon);
}

void PlayerEntity::CheatGetWeaponType(WeaponType type) {
  const ItemPtr weapon = DataManager::Instance().GetSpecificWeapon(type, 0, 0, false);
  if (!weapon) return;
  EquipItemAndDropOld(weapon);
  ShowWeaponMessage(*weapon);
}

void PlayerEntity::CheatGetWeaponNextPassive(WeaponType type) {
  // The counters cover the ordinary weapon types only; the zombie form and others lie beyond them.
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(currentTestWeaponPassive.size())) return;
  ++currentTestWeaponPassive[index];
  const ItemPtr weapon =
      DataManager::Instance().GetSpecificPassiveOrderWeapon(type, currentTestWeaponPassive[index], 1);
  if (!weapon) return;
  EquipItemAndDropOld(weapon);
  // The other players see the hero take it up, as they see a weapon picked from the floor.
  if (multiplayer) {
    if (NetworkingMainGameProcessor* processor = NetworkingMainGameProcessor::Instance())
      processor->AddEquipItem(id, GameFunctions::GenSyncItem(0, *weapon, Position()));
  }
  ShowWeaponMessage(*weapon);
}

// Only a hero that can take it consumes the request: one resting, or a copy, leaves it for the one in play,
// and a rest level leaves it for the next level.
void PlayerEntity::TestWeapon() {
  const RunContext* run = RunContext::Current();
  if (!data || data->IsRest() || (run && run->RestLevel()) || !IsControlling()) return;
  if (!DebugAction::IsInvoked(DebugActionKey::RecoveryStatus)) return;
  RecoverHp(9999);
  RecoverMp(70, /*dontShowNumber=*/true);
  if (SessionPlayerInfo* info = PairInfo()) {
    info->UltraEnergy = static_cast<float>(info->UltraCapacity);
    info->SpecialEnergy = static_cast<float>(info->SpecialCapacity);
  }
  if (shifter) {
    if (PlayerEntity* back = shifter->GetOtherPlayer(this)) back->RecoverMp(70, /*dontShowNumber=*/true);
  }
}

}  // namespace game
