// How an AI answers the world outside its plan: it rolls away from heroes who swing at it, raises its guard,
// parries, turns on whoever hurts it, dies, is interrupted, and a companion shifts in and out of the scene.

#include "engine/physics/collider.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/combat/attack_setting.h"
#include "game/foundation/run_context.h"
#include "game/foundation/types/effect_id.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

constexpr float kRollPlanDelayMax = 0.5f;
constexpr float kRollLateness = 0.1f;  // a roll later than this is dropped
constexpr float kGuardDelayMax = 0.5f;
constexpr float kParriedWait = 0.5f;
constexpr float kRetargetChance = 0.3f;
constexpr float kHookBackOnHurt = 0.2f;
constexpr float kFadeInShare = 0.9f;  // of the ShiftIn animation
constexpr float kFadeOutExtra = 0.05f;

// The wind-up, AttackPre, counts too, so a roll can be planned before the blow lands.
bool IsSwinging(RoleState state) {
  switch (state) {
    case RoleState::AttackPre:
    case RoleState::Attack:
    case RoleState::RollAttack:
    case RoleState::Skill:
    case RoleState::SpecialAttack:
    case RoleState::BackupSkill: return true;
    default: return false;
  }
}

}  // namespace

// Works over repeated calls: one call sees a swing and plans a moment, a later one rolls.
// planToRoll is a point in level time, and a negative value means that nothing is planned.
void AiCommander::TryParryOrRoll() {
  switch (GetStatus()) {
    case AIState::UseBuffSkill:
    case AIState::UseBuffSkillStep2:
    case AIState::BossAngry:
    case AIState::BossRandomAngry:
    case AIState::Roll:
    case AIState::DefendParry: return;
    default: break;
  }
  // Returning here or above keeps an existing plan, which can therefore be overdue when the role
  // is free again.
  if (!HaveAiSetting(AIState::Roll) || IsAiInCd(AIState::Roll) || !IsAiAvailable(AIState::Roll)) return;
  const float now = Clock::TimeSinceLevelLoad();
  if (team == Team::Enemy && planToRoll < 0) {
    RunContext* run = RunContext::Current();
    if (!run) return;
    for (const Ref<RoleEntity>& candidate : run->PlayerTeam()) {
      RoleEntity* other = candidate;
      if (!other || !CanNotice(*other) || !IsSwinging(other->GetStatus())) continue;
      planToRoll = now + Random::Range(0.0f, kRollPlanDelayMax);
      // One swinging hero is enough; going on would draw the delay again for each further one.
      break;
    }
  }
  if (planToRoll < 0 || now < planToRoll) return;
  // Planned for 10.3, a call at 10.35 still rolls, while one at 10.5 drops the plan. Either way
  // the plan is cleared, so the next swing can set a new one.
  if (now - planToRoll <= kRollLateness) GotoAiState(AIState::Roll, 0, 0, /*force=*/true);
  planToRoll = -1;
}

// Unlike the roll's plan, readyDefendTime is a remaining time that shrinks only while this is
// called, as it is during a walk. Once drawn it runs out even if the player stops attacking.
void AiCommander::TryDefend() {
  if (!HaveAiSetting(AIState::Defend)) return;
  if (readyDefendTime < 0) {
    const PlayerEntity* player = ai::MyPlayer();
    // A draw of 0 is not negative, so it counts as a running delay and the guard goes up on the
    // next call.
    if (player && player->IsAttackingOrSkill()) readyDefendTime = Random::Range(0.0f, kGuardDelayMax);
    return;
  }
  readyDefendTime -= Clock::DeltaTime();
  if (readyDefendTime > 0) return;
  readyDefendTime = -1;
  GotoAiState(AIState::Defend);
}

// The guard can show in the role's displayed state, the AI state, a shield object or a property;
// the first that matches decides. Without the status callback the two displayed states never
// match.
bool AiCommander::IsDefending() const {
  const RoleState shown = callbacks.GetRoleStatus ? callbacks.GetRoleStatus() : RoleState::None;
  if (shown == RoleState::Walk && HaveAiSetting(AIState::WalkDefend)) return true;
  if (shown == RoleState::Idle && HaveAiSetting(AIState::IdleDefend)) return true;
  if (GetStatus() == AIState::DefendParry) return true;
  if (!role) return false;
  if (const SceneObject* shield = role->GetPropertyGameObject(ObjectPropertyKey::GoDefendCol)) {
    for (const Collider* collider : shield->GetComponents<Collider>()) {
      // A single enabled collider suffices; a shield with none enabled still leaves the property
      // below to decide.
      if (collider->IsEnabled()) return true;
    }
  }
  return role->HaveProperty(ObjectPropertyKey::GoPartDefendCol);
}

DamageResult AiCommander::OnParrySuccessed(SceneObject* /*attacker*/, AttackArea* /*attackArea*/) {
  if (GetStatus() == AIState::DefendParry) {
    // Only the first parried hit moves step 1 to 2, so further hits do not restart the animation,
    // yet they still count as true parries.
    if (defendStep == 1) {
      defendStep = 2;
      PlayAnimation(ObjectAnimation::Parry, true);
    }
    return DamageResult::TrueParry;
  }
  const bool partShield = role && role->HaveProperty(ObjectPropertyKey::GoPartDefendCol);
  // Outside the parry state a blocked hit costs the role half a second of waiting, unless it
  // carries a part shield or is attacking.
  if (!partShield && !IsAttacking()) GotoAiState(AIState::Wait, kParriedWait);
  return DamageResult::Parry;
}

void AiCommander::OnTakeDamage(BattleEntity* attacker, bool isDead) {
  // Being hit by someone other than the current target starts a new search in about 3 of 10 cases;
  // the attacker itself is not simply taken as target.
  if (attacker && attacker != Target() && Random::Range(0.0f, 1.0f) < kRetargetChance) ReFindTarget();
  if (!isDead) {
    // The result is ignored, so the transport is tried even after a step back has begun.
    CheckMoveBack();
    CheckHurtTransport();
  }
  ChainBack(kHookBackOnHurt);
}

// Both states must be available: HurtTransport only permits the reaction, TransportAway is the
// state entered.
void AiCommander::CheckHurtTransport() {
  if (!IsAiAvailable(AIState::HurtTransport) || !IsAiAvailable(AIState::TransportAway)) return;
  if (role) role->RecoverHurt();
  GotoAiState(AIState::TransportAway);
}

DamageResult AiCommander::OnCalcTakingDamage(BattleEntity* /*attacker*/, int& /*damage*/) {
  return DamageResult::Receive;
}

bool AiCommander::OnCheckAddingEffect(const EffectDataNew* /*effectData*/) { return true; }

void AiCommander::OnDie() {
  GotoAiState(AIState::Dead);
  // Must come before the explosion's warning is created below, so that it cannot touch that one.
  CheckDestroyWarning();
  if (role && role->HaveProperty(ObjectPropertyKey::PrefabDieExplode)) {
    if (SkeletonSprite* skeleton = role->GetSkeletonSprite()) skeleton->SetSkinName("explode");
    role->StopAllMove(true);
    // An existing hint is kept rather than doubled, and without an explode attack no warning
    // appears.
    if (!skillHint) {
      if (const AttackSettingPtr explode = FindExplodeAttack()) CreateAttackWarning(explode.get(), true);
    }
    role->SetPoolObjectOnDestroy(true);
    role->SetPoolObjectOnDisable(false);
    role->SetPoolObjectOutOfView(false);
  }
  ChainBack(kHookBackOnHurt);
}

// Clears what the interrupted state may have left running. The path finder is set aside as a
// spare, which the next walk can reset and reuse.
void AiCommander::OnInterruptToIdle() {
  GotoAiState(AIState::Idle);
  DestroyHoldingBullets();
  CheckDestroyWarning();
  if (role) role->ClearTargetVelocity();
  DropPathFinder();
}

void AiCommander::OnDisable() {
  TryReportEndAttacking();
  TryReportEndWalking();
}

void AiCommander::ShiftIn(Vec3 pos, Vec3 eular) {
  RoleEntity& self = Deref(role);
  isShiftShowCollider = false;
  PlayAnimation(ObjectAnimation::ShiftIn, true);
  Show(ShowPart::Renderer);
  const float length = sprite ? sprite->GetAnimationDuration(ObjectAnimation::ShiftIn) : 0;
  // Fading takes 0.9 of the animation, 0.9 s of a 1 s one, so the role is fully visible before it
  // ends. Without a sprite the time is 0.
  self.AddEffect(EffectId::FadeIn, {.level = 0, .timeOverride = kFadeInShare * length});
  const Quat rotation = FromEuler(eular);
  const Vec3 up = rotation * Vec3(0, 1, 0);
  self.SetTargetVelocity(self.Up() * ShiftSpeed, DragType::NoDrag, AccType::Replace);
  // Starts one unit below the goal along the new up axis: for pos (4, 2, 0) without rotation that
  // is (4, 1, 0).
  self.MoveTo(pos - up);
  self.SetRotation(rotation);
  // Activated only once placed and turned, so it does not show up at its old position.
  self.SetActive(true);
  self.AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  GotoAiState(AIState::ShiftIn);
}

void AiCommander::ShiftOut() {
  RoleEntity& self = Deref(role);
  PlayAnimation(ObjectAnimation::ShiftOut, true);
  // The collider goes at once while the renderer stays for the fade, which outlasts a 1 s
  // animation by 0.05 s.
  Hide(ShowPart::Collider);
  const float length = sprite ? sprite->GetAnimationDuration(ObjectAnimation::ShiftOut) : 0;
  self.AddEffect(EffectId::FadeOut, {.level = 0, .timeOverride = length + kFadeOutExtra});
  self.SetTargetVelocity(self.Up() * -ShiftSpeed, DragType::Slide, AccType::Replace);
  GotoAiState(AIState::ShiftOut);
}

}  // namespace game
