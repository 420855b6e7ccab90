// Every action of a hero gets an attack id and a record. Ids are closed oldest first when an attack or a
// skill ends; a record whose bullets still fly outlives its id until the last of them ends.
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/effects/player_passive_controller.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"

namespace game {

// Opens, looks up, retypes and closes the numbered records that follow a hero's attacks.
// StartNewAttackId either takes over the id of a preliminary phase or draws a fresh one, then
// tells the passive effects that an action has begun. Ids wait in attackIdQueues in the order they
// were drawn; CheckFirstAttackIdEnd takes the front one and hands it to AttackActionEnd. The queue
// and the map attackIdStatus are separate, so an id can leave the queue while its record stays in
// the map.
void AttackActionStatus::CopyRelatedSkills(const AttackActionStatus& preStatus) {
  if (!preStatus.activeSkills.empty()) activeSkills = preStatus.activeSkills;
  if (!preStatus.triggeredSkills.empty()) triggeredSkills = preStatus.triggeredSkills;
}

// Empty references and bullets already dead or trashed do not count, so a record without bullets
// reports false.
bool AttackActionStatus::HasLiveBullets() const {
  return std::ranges::any_of(bullets, [](const Ref<BulletEntity>& bullet) {
    return bullet && !bullet->IsDead() && !bullet->IsTrash();
  });
}

int PlayerEntity::GetCurrentAttackId() const { return attackState->_attackId; }

int PlayerEntity::GetFirstAttackId() const {
  return attackState->attackIdQueues.empty() ? 0 : attackState->attackIdQueues.front();
}

int PlayerEntity::GenAttackId() {
  ++attackState->_attackId;
  attackState->attackIdQueues.push_back(attackState->_attackId);
  return attackState->_attackId;
}

// With dontCreate a missing id yields null; otherwise it gets a PreAttack record, whose type
// StartNewAttackId then overwrites.
PlayerEntity::AttackRecord PlayerEntity::GetAttackStatus(int attackId, bool dontCreate) {
  if (auto found = attackState->attackIdStatus.find(attackId); found != attackState->attackIdStatus.end())
    return found->second;
  if (dontCreate) return nullptr;
  auto record = std::make_shared<AttackActionStatus>(attackId, AttackActionType::PreAttack);
  attackState->attackIdStatus[attackId] = record;
  return record;
}

PlayerEntity::AttackRecord PlayerEntity::GetCurrentAttackStatus() const {
  const auto found = attackState->attackIdStatus.find(attackState->_attackId);
  return found == attackState->attackIdStatus.end() ? nullptr : found->second;
}

PlayerEntity::AttackRecord PlayerEntity::StartNewAttackId(AttackActionType actionType, int skillNum,
                                                          Combo comboSetting,
                                                          const AttackActionStatus* preStatus) {
  // A press that began as PreAttack or Charging goes on under its own id, so the queue holds it
  // once. A back hero also carries on from a LightAttack.
  const bool reuse = preStatus && (preStatus->type == AttackActionType::PreAttack ||
                                   preStatus->type == AttackActionType::Charging ||
                                   (IsBackup && preStatus->type == AttackActionType::LightAttack));
  const int id = reuse ? preStatus->id : GenAttackId();
  AttackRecord record = GetAttackStatus(id, /*dontCreate=*/false);
  record->type = actionType;
  record->skillNum = skillNum;
  if (comboSetting) {
    record->comboSetting = comboSetting;
    CheckComboWaitHintTime(comboSetting);
  }
  // A back hero carrying on under an old id stops here, so ActionStarting is not raised again for
  // it.
  if (reuse && IsBackup) return record;
  const AttackActionType told = IsBackup ? AttackActionType::Support : actionType;
  PlayerPassiveController& effects = Effects();
  effects.ProcessEffects(EffectTiming::ActionStarting,
                         {.target = FacingTarget.Get(), .reserved = id, .action = told});
  effects.SetCurrentAction(told, id);
  return record;
}

// Nothing without a record: a back hero's charged assist may come without one.
void PlayerEntity::ChangeCurrentAttackStatusType(AttackActionType actionType) {
  AttackRecord record = GetCurrentAttackStatus();
  if (!record) return;
  const bool changed = record->type != actionType;
  record->type = actionType;
  if (!changed || IsBackup) return;
  PlayerPassiveController& effects = Effects();
  effects.ProcessEffects(EffectTiming::ActionStarting,
                         {.target = FacingTarget.Get(), .reserved = record->id, .action = actionType});
  effects.SetCurrentAction(actionType, record->id);
}

void PlayerEntity::CheckFirstAttackIdEnd(bool /*excludeCurrent*/) {
  if (attackState->attackIdQueues.empty()) return;
  const int id = attackState->attackIdQueues.front();
  // Popped before the end is processed, so whatever AttackActionEnd triggers already sees the next
  // id as the first.
  attackState->attackIdQueues.pop_front();
  attackState->AttackActionEnd(id);
}

void PlayerAttackState::AttackActionEnd(int attackId) {
  AttackRecord record = hero.GetAttackStatus(attackId, /*dontCreate=*/true);
  if (!record) return;
  // Erasing comes before the isEnding test, so a later call for the same id can drop a record kept
  // for its bullets without raising ActionEnding twice. The local shared pointer keeps the record
  // alive for the lines below.
  if (!record->HasLiveBullets()) attackIdStatus.erase(attackId);
  if (record->isEnding) return;
  record->isEnding = true;
  PlayerPassiveController& effects = hero.Effects();
  effects.ProcessEffects(
      EffectTiming::ActionEnding,
      {.reserved = attackId, .action = hero.IsBackup ? AttackActionType::Support : record->type});
  effects.ClearAction(attackId);
}

// A blow without a bullet belongs to the current id. A bullet answers with the id it was fired
// under, or -1 when no id of at least 1 is known for it.
int PlayerEntity::GetAttackId(AttackArea* /*attackArea*/, BulletEntity* bullet) const {
  if (!bullet) return attackState->_attackId;
  const BulletInfo* info = ammo->FindBulletInfo(bullet);
  return info && info->fromAttackId >= 1 ? info->fromAttackId : -1;
}

}  // namespace game
