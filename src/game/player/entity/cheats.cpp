// Developer commands that hand a hero weapons.
#include "engine/core/unwritten.h"
#include "game/data/records/player_role_data.h"
#include "game/devtools/debug_action.h"
#include "game/flow/session_player_info.h"
#include "game/player/player_entity.h"
#include "game/roles/player_shift_controller.h"

namespace game {

void PlayerEntity::CheatGetWeaponNextPassive(WeaponType type) {
  // The counters cover the ordinary weapon types only; the zombie form and others lie beyond them.
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(currentTestWeaponPassive.size())) return;
  ++currentTestWeaponPassive[index];
  engine::Unwritten("a weapon with the passive of a given order");
}

void PlayerEntity::TestWeapon() {
  if (!DebugAction::IsInvoked(DebugActionKey::RecoveryStatus)) return;
  if (!IsControlling() || (data && data->IsRest)) return;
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
