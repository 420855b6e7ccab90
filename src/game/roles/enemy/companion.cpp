/*
 * Lets an enemy serve a player, whether set up as a pet, loaded as one or taken over in a fight.
 * The live link to the master is masterPlayer; masterPlayerId is kept beside it so that the master
 * can be found again after a change of level. A limited lifetime is not a field but a
 * SummonDuration effect, from which the time left is read and whose removal ends the enemy. Target
 * then picks whom a companion fights, following the hero's lock.
 */
#include "game/ai/commander/ai_commander.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/role_data.h"
#include "game/data/records/skill_state.h"
#include "game/effects/passive_controller.h"
#include "game/foundation/run_context.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/run/hud/enemy_statuses.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr float kControlEffectScale = 3;

void JoinPlayerTeam(EnemyEntity& enemy) {
  RunContext* run = RunContext::Current();
  // A pet that is already listed is not added a second time.
  if (run && std::ranges::count(run->PlayerTeam(), Ref<RoleEntity>(&enemy)) == 0) {
    run->PlayerTeam().emplace_back(&enemy);
  }
}

// Null without a controller or without the effect, which the two duration getters report as 0.
const EffectStatus* SummonTime(const EnemyEntity& enemy) {
  const PassiveController* engine = enemy.GetPassiveController();
  return engine ? engine->FindOneEffectByType(EffectTypeNew::SummonDuration) : nullptr;
}

}  // namespace

void EnemyEntity::SetMaster(PlayerEntity* player) {
  masterPlayer = player;
  masterPlayerId = ObjectsManager::ObjectToSavedID(player);
}

PlayerEntity* EnemyEntity::GetMasterPlayer() const { return masterPlayer; }

void EnemyEntity::InitPet(PlayerEntity* master, int setHp, int setAttack, float duration) {
  EnsureMounted();
  SetMaster(master);
  SetTeam(Team::Player);
  // Zero asks for the default: setHp 0 with setAttack 30 gives the default hp and an attack of 30.
  InitStats(setHp != 0 ? setHp : DefaultHp(), setAttack != 0 ? setAttack : DefaultAtk(), 0,
            TemplateFreezeData(), 0);
  SetPoolLevel(PoolLevel::Trash);
  // With a duration of zero or less no timer is added, so the pet does not run out of time by this
  // call.
  if (duration > 0) AddEffect(EffectId::SummonDuration, {.level = 0, .timeOverride = duration});
}

void EnemyEntity::LoadPet(PlayerEntity* master) {
  if (master) SetMaster(master);
  // With no master passed in, one set earlier still decides the team; with neither, the team stays
  // as it was.
  if (masterPlayer) SetTeam(masterPlayer->team);
  SetPoolLevel(PoolLevel::Trash);
  JoinPlayerTeam(*this);
}

void EnemyEntity::FightForPlayer(PlayerEntity* player, float hpScale, float attackScale) {
  SetMaster(player);
  SetTeam(Team::Player);
  // Taken over again, it is listed again; its death takes every entry out.
  if (RunContext* run = RunContext::Current()) run->PlayerTeam().emplace_back(this);

  const auto show = [&](std::string name, RenderEntity* parent) {
    RenderEntity* effect = GetEntity(ObjectsManager::Instance()->CreateObject(
        ResType::PrefabOtherEffect, std::move(name), Position(), {.subOfObj = parent}));
    // Both effects grow with the body: a size of 2 gives a scale of 6.
    if (effect) effect->SetLocalScale(Vec3(Size() * kControlEffectScale));
  };
  show("ControlHitEffect", nullptr);
  show("MindControl", this);
  data->Scale(hpScale, attackScale, /*heal=*/true);
  if (statusUi) statusUi->SetColor(1);
}

RoleEntity* EnemyEntity::Target() {
  const RunContext* run = RunContext::Current();
  PlayerEntity* hero = run ? run->Hero() : nullptr;
  // Dead enemies answer the hero whatever their team, and CheckGhostGen relies on that to measure
  // how near the hero is to the body.
  if (team == Team::Enemy || IsDead()) return hero;
  // A companion stays on its target while that is alive, mounted, active and not on the player's
  // team. Otherwise it takes the enemy the hero is locked on, but never itself, and may end up
  // with null.
  const bool keeps = lastTarget && !lastTarget->IsDead() && lastTarget->team != Team::Player &&
                     lastTarget->IsMounted() && lastTarget->mountedSceneObject->IsActive();
  if (!keeps)
    lastTarget = hero && hero->lockOn->lockingEnemy != this ? hero->lockOn->lockingEnemy.Get() : nullptr;
  return lastTarget;
}

void EnemyEntity::AttractBy(RoleEntity& effectRole, float seconds, const SkillState* fromSkill,
                            bool isTemporarily) {
  if (!usingAiCommander) return;
  // A lasting lure also becomes an Attracted effect of the same length; a temporary one only sets
  // the commander's target.
  if (!isTemporarily) {
    EffectAdding adding{.level = 0, .timeOverride = seconds};
    if (fromSkill) adding.source = EffectSource(*fromSkill, effectRole.id);
    AddEffect(EffectId::Attracted, adding);
  }
  usingAiCommander->ForceTarget(&effectRole, seconds);
}

void EnemyEntity::ManualAttack(AttackRequest request) {
  if (usingAiCommander) usingAiCommander->ManualAttack(std::move(request));
}

const EffectList& EnemyEntity::GetAllEffects() { return CheckPassiveController().GetAllEffects(); }

float EnemyEntity::GetDurationMax() const {
  const EffectStatus* summonTime = SummonTime(*this);
  return summonTime ? summonTime->timeMax : 0;
}

float EnemyEntity::GetDurationLeft() const {
  const EffectStatus* summonTime = SummonTime(*this);
  // The effect's time counts up: a timeMax of 20 with 5 elapsed leaves 15.
  return summonTime ? summonTime->timeMax - summonTime->time : 0;
}

void EnemyEntity::RecoverSummonedDuration() {
  for (const Ref<EffectStatus>& summonTime : CopyEffectsByType(EffectTypeNew::SummonDuration))
    summonTime->time = 0;
}

void EnemyEntity::OnBeforeAcrossLevel() {
  RoleEntity::OnBeforeAcrossLevel();
  GotoIdle();
  if (masterPlayer) masterPlayerId = masterPlayer->id;
}

void EnemyEntity::OnAfterAcrossLevel() {
  RoleEntity::OnAfterAcrossLevel();
  // The id is looked up among the active objects, and SetMaster then renews both pointer and id.
  // An enemy without a master or a commander just idles.
  if (masterPlayerId != kNoObjectId && usingAiCommander) {
    SetMaster(ObjectsManager::Instance()->GetActiveObject<PlayerEntity>(masterPlayerId));
    usingAiCommander->GotoAiState(AIState::FollowMaster);
  } else {
    GotoIdle();
  }
  SetActive(true, false);
}

}  // namespace game
