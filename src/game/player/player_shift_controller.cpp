/*
 * Keeps a pair of heroes, one leading and one at the back, and moves control between them. Which
 * slot leads is not stored here but read from CurrentIndex in the shared SessionPlayerInfo, so
 * each change of slots has to keep that index in step. The back hero can lend an assist, tracked
 * by Status from the moment it starts until either hero ends it, or can swap places with the
 * leader, which is held back by the cooldown of skillState. Init comes first: until then the
 * getters for the main and back hero return null.
 */
#include "game/player/player_shift_controller.h"

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/session_player_info.h"
#include "game/data/records/skill_state.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/run_control.h"
#include "game/foundation/ui_index.h"
#include "game/player/player_entity.h"
#include "game/ui/run/hud/char_statuses.h"

namespace game {

ENGINE_DESCRIBE(PlayerShiftController) { type.Base<Component>(); }

// The order matters: GetMainPlayer and GetBackPlayer return null until isInited is set, and
// CurrentIndex is forced to 0 for a lone hero before the HUD reads it. An index of 1 that came
// with the record is kept when there are two heroes.
void PlayerShiftController::Init(std::shared_ptr<SessionPlayerInfo> info, PlayerEntity* player0,
                                 PlayerEntity* player1, bool isRemote) {
  playerInfo = std::move(info);
  isRemotePlayer = isRemote;
  players = {player0, player1};
  for (PlayerEntity* player : players) {
    if (player) player->shifter = this;
  }
  skillState = std::make_shared<SkillState>();
  skillState->Init(DataManager::Instance().GetSkill(SummonBackupSkillId), 1, AttackActionType::None);
  isInited = true;
  IsSingle = !player1;
  if (IsSingle) playerInfo->CurrentIndex = 0;
  RefreshHud();
  if (PlayerEntity* back = GetBackPlayer()) {
    GetMainPlayer()->SetAsMain();
    back->SetAsBackup(GetMainPlayer());
  }
  Status = PlayerShiftState::Main;
}

// Null empties the back slot and makes the hero single. The leader's slot is untouched, whichever
// of the two it is.
void PlayerShiftController::SetBackPlayer(PlayerEntity* player) {
  players[1 - MainSlot()] = player;
  IsSingle = !player;
  if (player) {
    player->SetAsBackup(GetMainPlayer());
    player->shifter = this;
  }
  RefreshHud();
}

// The hero who leads stays, in the first slot, whichever slot was the back hero's.
void PlayerShiftController::SetAsNoBackPlayer() {
  if (!isInited) return;
  // Worked out before the slots or CurrentIndex change, since MainSlot depends on both. With the
  // leader in slot 1, back is 0: the leader moves to slot 0 and entry 0 leaves both lists, so its
  // own entry becomes entry 0, matching the index set below.
  const int back = 1 - MainSlot();
  if (back == 0) players[0] = players[1];
  players[1] = nullptr;
  const auto drop = [back](auto& list) {
    if (list.size() > 1) list.erase(list.begin() + back);
  };
  drop(playerInfo->characterInfos);
  drop(playerInfo->characterIds);
  playerInfo->CurrentIndex = 0;
  IsSingle = true;
}

// A remote player's pair leaves the local HUD and skill buttons alone.
void PlayerShiftController::RefreshHud() {
  if (isRemotePlayer) return;
  if (const UIIndex* ui = UIIndex::Instance(); ui && ui->charStatuses) {
    ui->charStatuses->SetPlayer(players[0], players[1]);
    ui->charStatuses->ShiftTo(players[CurrentIndex() == 1]);
  }
  if (RunControl* controller = RunControl::Current()) controller->UpdateSkillButtons();
}

// An index of 1 counts only while slot 1 is filled; otherwise slot 0 leads.
int PlayerShiftController::MainSlot() const { return CurrentIndex() == 1 && players[1] ? 1 : 0; }

PlayerEntity* PlayerShiftController::GetMainPlayer() const {
  return isInited ? players[MainSlot()].Get() : nullptr;
}

PlayerEntity* PlayerShiftController::GetBackPlayer() const {
  return isInited ? players[1 - MainSlot()].Get() : nullptr;
}

// Anyone who is not the leader gets the leader, even a hero outside the pair.
PlayerEntity* PlayerShiftController::GetOtherPlayer(const PlayerEntity* player) const {
  return GetMainPlayer() != player ? GetMainPlayer() : GetBackPlayer();
}

int PlayerShiftController::CurrentIndex() const { return playerInfo ? playerInfo->CurrentIndex : 0; }

// The weapon's skill goes before the plain backup attack, the same choice that StartAssist makes.
std::shared_ptr<SkillState> PlayerShiftController::GetBackSkillState() const {
  PlayerEntity* back = GetBackPlayer();
  if (!back) return nullptr;
  const std::shared_ptr<SkillState> weaponSkill = back->GetWeaponSkillStateAsBackup();
  return weaponSkill ? weaponSkill : back->GetBackupAttackSkillState();
}

void PlayerShiftController::OnFrame() {
  if (skillState) skillState->Update();
}

// Status stays Changing while the assist starts, so a call that comes back in here meanwhile
// returns at once. If nothing starts, the earlier status is put back.
void PlayerShiftController::BackSkillOrAttack(bool isCharge) {
  PlayerEntity* main = GetMainPlayer();
  PlayerEntity* back = GetBackPlayer();
  if (Status == PlayerShiftState::Changing || !main || !back) return;
  const PlayerShiftState before = std::exchange(Status, PlayerShiftState::Changing);
  Status = StartAssist(*main, *back, isCharge).value_or(before);
}

// Returns the new status, or nothing if no assist began. The checks come before the leader is sent
// out, so a refusal there leaves it as it was.
std::optional<PlayerShiftState> PlayerShiftController::StartAssist(PlayerEntity& main, PlayerEntity& back,
                                                                   bool isCharge) {
  if (!back.CanUseBackupAttack()) return std::nullopt;
  const std::shared_ptr<SkillState> weaponSkill = back.GetWeaponSkillStateAsBackup();
  const std::shared_ptr<SkillState> skill = weaponSkill ? weaponSkill : back.GetBackupAttackSkillState();
  if (!skill || !main.CheckSkillMpAndCd(skill, /*showMsg=*/true, /*isBackAttack=*/true)) return std::nullopt;

  // In a dual assist the leader keeps acting beside the back hero. A weapon skill is dual unless
  // its data is absent or carries BackupReplace.
  const bool dual = weaponSkill ? skill->Data() && !skill->Data()->HasFlag(SkillFlag::BackupReplace)
                                : back.IsBackupAttackDual();
  // Read before ShiftOutAttack, so that it tells whether the leader was already out, not the
  // result of this call.
  const bool wasOut = main.GetStatus() == RoleState::ShiftOutAttack;
  if (!dual) main.ShiftOutAttack();
  const WeaponComboSetting* combo =
      main.currentUsingCombo ? main.currentUsingCombo : main.CurrentInitialCombo();
  const bool started = weaponSkill ? back.UseBackupSkill(main, wasOut, dual)
                                   : back.UseBackupAttack(main, combo ? combo->num : 0,
                                                          combo ? combo->type : WeaponComboType::None,
                                                          main.lastAttackEndTime, isCharge, wasOut, dual);
  if (started) return dual ? PlayerShiftState::Dual : PlayerShiftState::Back;
  // The start failed after the leader may have been sent out, so both heroes are put back: the
  // helper's position, and the leader to idle unless it never left.
  back.FixBackupPosition();
  if (!dual) main.GotoIdle();
  return std::nullopt;
}

void PlayerShiftController::BackAttackEndByMain() {
  if (!IsAssisting()) return;
  Status = PlayerShiftState::Changing;
  if (PlayerEntity* back = GetBackPlayer(); back && back->IsInBackupSkill())
    back->StartEndingBackupSkill(/*isByEndEvent=*/false);
  Status = PlayerShiftState::Main;
}

// The leader is sent to idle only if it is still out for the assist; after a dual one, whatever it
// is doing goes on.
void PlayerShiftController::BackAttackEndByBack() {
  if (!IsAssisting()) return;
  Status = PlayerShiftState::Changing;
  if (PlayerEntity* main = GetMainPlayer(); main && main->GetStatus() == RoleState::ShiftOutAttack)
    main->GotoIdle();
  Status = PlayerShiftState::Main;
}

// Swaps the leader and the back hero. Nothing happens if either slot is empty, the incoming hero
// is dead, or the cooldown is running without the debug setting that lifts it.
void PlayerShiftController::ShiftPlayer(bool withSkill) {
  const int nextIndex = CurrentIndex() == 0 ? 1 : 0;
  PlayerEntity* current = players[1 - nextIndex];
  PlayerEntity* next = players[nextIndex];
  if (!current || !next || next->IsDead() ||
      (skillState->IsInCD() && !DebugSettings::Instance().reduceShiftCd))
    return;

  // The leaving hero's power-ups shorten the cooldown. Flat values add up while ratios multiply:
  // two of 0.2 leave 0.8 * 0.8 = 0.64, so ratios below 1 never bring it to zero by themselves.
  float cdRatio = 1;
  float cdReduce = 0;
  for (const auto& powerUp : current->data->powerUps) {
    if (!powerUp->effect || powerUp->effect->type != EffectTypeNew::ReduceShiftCD) continue;
    cdReduce += powerUp->GetFloat(EffectParameter::EffectValue);
    cdRatio *= 1 - powerUp->GetFloat(EffectParameter::EffectRatio);
  }
  skillState->Use(cdRatio, cdReduce);
  next->ShiftIn(*current, withSkill, /*isForAttack=*/false);
  current->ShiftOut();
  // Must change before RefreshHud, which picks the hero to show by this index.
  playerInfo->CurrentIndex = nextIndex;
  // The one who came in leads now, and the one who left is the back hero, called in by the support key.
  next->SetAsMain();
  current->SetAsBackup(next);
  RefreshHud();
  if (RunControl* controller = RunControl::Current(); controller && !isRemotePlayer)
    controller->FollowMainPlayer();
}

}  // namespace game
