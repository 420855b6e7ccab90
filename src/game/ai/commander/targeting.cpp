// Whom an AI fights: a monster notices heroes within its range and view, a companion picks the nearest enemy
// by path around its master. Also the guard that keeps monsters in the room being fought, and what the AI
// does when it touches walls and breakables.

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/ai/core/ai_graph.h"
#include "game/combat/attack_setting.h"
#include "game/foundation/coop/messages.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/generated_level.h"
#include "game/foundation/helpers/geometry.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/level/generation/path/distance_fields.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// Keeps the AI's target in its status, where the facing, distance and attack code reads it.
// FindTarget first drops a target that is gone, then waits out the recheck interval if one
// remains, and then searches in the way of its team. lastFindTargetTime paces the searches, and
// ForceTarget sets it ahead to hold a chosen target. The room guard sorts a role as inside or
// outside by flags that last until no room is triggered. Contact with a breakable can replace the
// target and start an attack, while contact with a wall can end a walk or a dash.
constexpr float kRecheckInterval = 0.5f;  // a valid target is kept without a search this long
constexpr float kMinAngleTestLength = 1e-15f;
constexpr float kNoTargetDistance = 999;
constexpr int kEscapeDamage = 9999;
constexpr int kBreakableDamage = 100;
constexpr float kPushingAngle = 60;  // a role moving more aside than this is not pushing the object
constexpr int kContactFrames = 2;    // physics steps that a contact lasts without being renewed

}  // namespace

BattleEntity* AiCommander::Target() const { return aiStatusData ? aiStatusData->Target.Get() : nullptr; }

void AiCommander::SetTarget(BattleEntity* target) {
  if (aiStatusData) aiStatusData->Target = target;
}

void AiCommander::FindTarget() {
  // Needs a status, so InitStatuses must have run.
  AiStatusData& status = *aiStatusData;
  FindTarget(status.Target);
  if (BattleEntity* target = status.Target) {
    status.TargetPos = target->Position();
  } else if (role) {
    // With no target the role aims ahead along its up direction, so TargetPos does not stay at the
    // old target's place.
    status.TargetPos = role->Position() + ToVec3(role->Up());
  }
}

// Distance and view are not tested here; a monster's target that walks out of sight is dropped by
// the search in FindTarget.
bool AiCommander::IsTargetGone(BattleEntity& target) const {
  return !target.IsMounted() || target.team == team || target.IsHide() ||
         target.HaveEffect(EffectTypeNew::Stealth) || target.IsDead();
}

void AiCommander::FindTarget(Ref<BattleEntity>& target) {
  if (dontFindTarget) return;
  // Read before a gone target is dropped, so that its loss is still recorded at the end.
  const bool hadTarget = static_cast<bool>(target);
  if (target && IsTargetGone(*target)) target = nullptr;
  const float now = ai::LevelTime();
  // Only a valid target waits: after a search at 10.0, calls return here until 10.5. Without a
  // target the search is not held back by the interval.
  if (target && now - lastFindTargetTime < kRecheckInterval) return;
  if (role && role->HaveEffect(EffectTypeNew::Attracted)) return;
  lastFindTargetTime = now;
  if (team == Team::Player) {
    // A companion takes the result as it is, so null ends its target.
    target = FindCompanionTarget(target);
  } else if (team == Team::Enemy) {
    BattleEntity* found = FindMonsterTarget(target);
    // The message below goes out on a change of target, not on each search that finds the same
    // one.
    if (found && found != target.Get()) {
      target = found;
      if (multiplayer) {
        const Vec2 at = found->Position2D();
        multiplayer->DoSomething(MessageMainGame::RoleActionType::Target, found->id, 0, 0, at.x, at.y);
      }
    } else if (!found && !keepAwared) {
      // With keepAwared a monster holds on to a target that it no longer notices, until
      // IsTargetGone drops it.
      target = nullptr;
    }
  }
  if (hadTarget && !target) {
    isLostingTarget = true;
    lostingTargetTime = now;
  }
}

// The nearest enemy by path among those near the master; a current target near the master is kept.
BattleEntity* AiCommander::FindCompanionTarget(BattleEntity* current) {
  PlayerEntity* master = GetMasterPlayer ? GetMasterPlayer() : nullptr;
  if (!master) return nullptr;
  auto* currentEnemy = dynamic_cast<EnemyEntity*>(current);
  // A kept target costs no path search.
  if (currentEnemy && master->IsNearEnemy(currentEnemy) && !currentEnemy->IsDead()) return current;
  const RunContext* run = RunContext::Current();
  GeneratedLevel* level = GeneratedLevel::Of(run);
  MapData* map = ai::LevelMap();
  if (!level || !map || !role) return nullptr;
  // The paths keep to the cells near the master that are in view, so none leads off the screen.
  const CellSet& inView = master->GetNearPointsSet();
  // One search from the companion's own cell gives the lengths for all the candidates below.
  const ShortestInfo* paths =
      level->CalcDistance(map->PositionToPoint(Position()), {.max = 2 * PlayerEntity::GetNearDistance(),
                                                             .checkEnemy = false,
                                                             .force = true,
                                                             .validPoints = &inView});
  if (!paths) return nullptr;
  EnemyEntity* best = nullptr;
  int bestLength = kIntMax;
  for (const Ref<EnemyEntity>& candidate : master->GetNearEnemies()) {
    EnemyEntity* other = candidate;
    if (!other || other == role.Get() || other->team == team || other->IsDead() ||
        other->HaveDynamicFlag(ObjectDynamicFlag::Hide)) {
      continue;
    }
    const int length = paths->GetShortest(map->PositionToPoint(other->Position2D()));
    // Lengths below 1 are passed over, and a tie keeps the earlier candidate: of 0, 7, 4 and 4 the
    // third is chosen.
    if (length < 1 || length >= bestLength) continue;
    best = other;
    bestLength = length;
  }
  return best;
}

bool AiCommander::CanNotice(RoleEntity& other) const {
  if (other.HaveEffect(EffectTypeNew::Stealth) || other.IsDead() ||
      other.HaveStaticFlag(ObjectStaticFlag::Invincible) || other.IsHide()) {
    return false;
  }
  const Vec2 toOther = other.Position2D() - Position();
  if (Length(toOther) > awareRange) return false;
  // An awareAngle of 0 or less means sight all round, limited by range alone.
  if (awareAngle <= 0) return true;
  const Vec2 up = Facing();
  // Both stand on one spot, or the facing has no length; no angle can be measured, and the other
  // role counts as seen.
  if (Length(up) * Length(toOther) < kMinAngleTestLength) return true;
  // awareAngle is the full width of the view: 120 reaches 60 degrees to either side.
  return Angle(up, toOther) <= awareAngle / 2;
}

// A current target that is still in sight is never replaced by a nearer one.
BattleEntity* AiCommander::FindMonsterTarget(BattleEntity* current) {
  RunContext* run = RunContext::Current();
  if (!run) return nullptr;
  RoleEntity* best = nullptr;
  float bestDistance = kFloatMax;
  for (const Ref<RoleEntity>& candidate : run->PlayerTeam()) {
    RoleEntity* other = candidate;
    if (!other || !CanNotice(*other)) continue;
    if (other == current) return other;
    const float distance = Distance(other->Position2D(), Position());
    if (distance < bestDistance) {
      best = other;
      bestDistance = distance;
    }
  }
  return best;
}

void AiCommander::ReFindTarget(BattleEntity* /*tryTarget*/) {
  // Clearing first gets past the recheck wait. FindTarget then finds no earlier target, so it
  // records no loss.
  SetTarget(nullptr);
  FindTarget();
}

void AiCommander::ForceTarget(RoleEntity* effectRole, float time) {
  OnInterruptToIdle();
  SetTarget(effectRole);
  // A stamp in the future stretches the recheck wait: forced at 20 for 3 seconds, it is 23, and a
  // valid target is kept until 23.5.
  lastFindTargetTime = ai::LevelTime() + time;
}

void AiCommander::ForceFindTargetPos(const AttackSetting& setting, bool isOnEvent) {
  if (setting.shootType != AttackShootType::Target && setting.shootPiovt != SkillPivotType::Target) return;
  BattleEntity* target = Target();
  if (!target) return;
  // The spot is fixed now and does not follow a target that moves on. PlanDefaultShot places
  // bullets with the Target pivot here.
  currentAttackTargetingPosSet = true;
  currentAttackTargetingPos = target->Position2D();
  if (!isOnEvent) return;
  CheckCreateOrDestroyWarning(/*forceCreate=*/true);
  isCreatedWarningByEvent = true;
  if (role) role->FaceToAttackTarget(target, /*immediate=*/false);
}

void AiCommander::FaceToTarget(BattleEntity* target, bool immediately, float rotateSpeed, float time) {
  if (!target || !role) return;
  const Vec3 aim = target->GetNearestHurtPos(role->Position());
  role->FaceDirection(
      Vec2(aim) - Position(),
      {.immediate = immediately, .turnSpeed = rotateSpeed, .minTime = time, .target = target});
}

float AiCommander::GetDistanceToTarget() const {
  const BattleEntity* target = Target();
  // Having no target reads as 999, so it looks far away and not as a distance of 0.
  return target ? Distance(target->Position2D(), Position()) : kNoTargetDistance;
}

// True skips the AI this frame: a role that stood outside the room when the fight began waits there.
bool AiCommander::CheckOutsideTriggerRoom() {
  const RunContext* run = RunContext::Current();
  if (!run || !role) return false;
  RoleEntity& self = *role;
  const TriggerRoom* room = run->TriggeredRoom();
  // A role is sorted once for a fight: either flag keeps later calls from sorting it again, and is
  // removed once no room is triggered.
  if (self.HaveDynamicFlag(ObjectDynamicFlag::OutsideTriggerRoom)) {
    if (!room) self.RemoveDynamicFlag(ObjectDynamicFlag::OutsideTriggerRoom);
    return false;
  }
  if (self.HaveDynamicFlag(ObjectDynamicFlag::InsideTriggerRoom)) {
    if (!room) {
      self.RemoveDynamicFlag(ObjectDynamicFlag::InsideTriggerRoom);
    } else {
      KillIfEscaped();
    }
    return false;
  }
  if (!room) return false;
  const MapData* map = run->Map();
  const IntVector2 cell = map ? map->PositionToPoint(Position()) : IntVector2{};
  // Roles with the TriggerEnemy flag, and any role when the room has no outline, skip the test and
  // count as inside.
  if (!room->convex.empty() && !self.HaveDynamicFlag(ObjectDynamicFlag::TriggerEnemy)) {
    const bool isCompanion = team == Team::Player;
    if (isCompanion) {
      LogInfo("Hey 2 {}", CommonFunctions::IsPointInConvex(Position(), room->convex));
    }
    // The room's set of cells decides; the convex test above is only logged.
    if (!room->points.contains(cell)) {
      if (isCompanion) {
        LogInfo("Hey 3");
        // A companion is marked as inside though it stands outside, because it is sent to its
        // master at once.
        self.AddDynamicFlag(ObjectDynamicFlag::InsideTriggerRoom);
        self.RemoveDynamicFlag(ObjectDynamicFlag::OutsideTriggerRoom);
        SetTarget(nullptr);
        GotoAiState(AIState::TransportToMaster);
      } else {
        self.AddDynamicFlag(ObjectDynamicFlag::OutsideTriggerRoom);
        self.RemoveDynamicFlag(ObjectDynamicFlag::InsideTriggerRoom);
        const AIState state = GetStatus();
        // Roles that sleep or are in Awake keep their state; others stop what they were doing.
        if (state != AIState::Sleep && state != AIState::SleepHide && state != AIState::Awake) {
          GotoAiState(AIState::Idle);
        }
      }
      return true;
    }
  }
  self.AddDynamicFlag(ObjectDynamicFlag::InsideTriggerRoom);
  self.RemoveDynamicFlag(ObjectDynamicFlag::OutsideTriggerRoom);
  return false;
}

// Only through a wall can a fighter leave the room; that is a fault, and the fighter pays for it.
void AiCommander::KillIfEscaped() {
  // The caller has checked that role, run and room exist.
  RoleEntity& self = *role;
  const RunContext& run = Deref(RunContext::Current());
  const TriggerRoom& room = Deref(run.TriggeredRoom());
  if (!self.HaveDynamicFlag(ObjectDynamicFlag::TriggerEnemy) ||
      self.HaveDynamicFlag(ObjectDynamicFlag::SealStoneEnemy) || self.CanGoThroughWall()) {
    return;
  }
  const MapData* map = run.Map();
  // A room without an outline leaves just the wall test on the next line.
  const bool outside = !room.convex.empty() && !CommonFunctions::IsPointInConvex(Position(), room.convex);
  if (!outside && !(map && map->IsUnValidOrInnerWall(map->PositionToPoint(Position())))) return;
  LogError("Enemy Run out of TriggerRoom {}", self.Name());
  int damage = kEscapeDamage;
  self.TakeDamage(damage, DamageInfo{});
}

void AiCommander::OnFixedUpdate() {
  if (!role) return;
  const Vec2 moved = Position() - lastFixedPos;
  for (const Ref<RoleEntity>& dragged : draggingTargets) {
    if (!dragged || dragged->IsTrash() || !dragged->IsMounted()) continue;
    if (RigidBody* body = dragged->PhysicsBody()) body->MovePosition(dragged->Position2D() + moved);
  }
  // A contact sets the count to 0. The first step without a new contact makes it 1 and keeps the
  // object; the second makes it 2 and forgets it.
  if (++contactingDestroyableObjectFrame >= kContactFrames) contactingDestroyableObject = nullptr;
  // Stored after the dragged roles have moved, so that the next step measures from here.
  lastFixedPos = Position();
}

void AiCommander::OnCollisionEnterOrStay(const Contact& collision) {
  auto* object = FindEntityInParent<DestroyableEntity>(collision.other);
  if (!object) return OnCollideWithWall(collision);
  if (IsAttacking() || object->IsUntargetable() || !role) return;
  const Vec2 velocity = callbacks.GetCurentVelocity ? callbacks.GetCurentVelocity() : role->GetVelocity();
  // Brushing past does not count: a role moving at 60 degrees or more from the direction of the
  // object is ignored. Standing still gives no angle and counts as pushing.
  if (velocity != Vec2{} && Angle(velocity, object->Position2D() - Position()) >= kPushingAngle) return;
  contactingDestroyableObject = object;
  contactingDestroyableObjectFrame = 0;
  SetTarget(object);
  aiStatusData->isAttackingDestroyableObject = true;
  // An Explode attack does not count as a means to hit the object; a role with nothing else deals
  // the fixed damage below.
  const bool canHit = std::ranges::any_of(attackSettings, [](const AttackSettingPtr& attack) {
    return attack && attack->enable && attack->type != AttackType::Explode;
  });
  if (canHit) {
    // The attack starts at the first step of a combo, whatever was to come next.
    nextAttackComboNum = 0;
    GotoAiState(AIState::Attack);
    return;
  }
  int damage = kBreakableDamage;
  object->TakeDamage(damage, {.freezeLevel = 1, .attacker = gameObject, .showHurt = true});
}

void AiCommander::OnCollideWithWall(const Contact& /*collision*/) {
  switch (GetStatus()) {
    // WalkToTarget is not among these states, so a wall does not stop it here.
    case AIState::Patrol:
    case AIState::KeepWalk:
    case AIState::WaitMoveCurve:
    case AIState::WaitKeepDistance: GotoAiState(AIState::Idle); break;
    case AIState::RealAttack:
      if (!aiStatusData->dashStarted) break;
      // Cleared at the first touch, so that staying against the wall does not end the same dash
      // again.
      aiStatusData->dashStarted = false;
      // A looping animation is let out of its loop; otherwise the state is marked as having run
      // out its time.
      if (sprite && (sprite->IsCurrentAnimationLoop() || sprite->IsCurrentInEventLoop())) {
        sprite->BreakLoop();
      } else {
        aiStatusData->isAiStateTimeEnd = true;
      }
      break;
    default: break;
  }
}

// The default depends on the role: one with NoRotate turns only during an attack that enables it,
// and any other turns unless the current attack disables it.
bool AiCommander::CanTurnAngle() const {
  const AttackSetting* setting = currentAttackSetting.get();
  const bool attacking = IsAttacking();
  if (role && role->HaveStaticFlag(ObjectStaticFlag::NoRotate)) {
    return attacking && setting && setting->enableTurnAngle;
  }
  return !attacking || !(setting && setting->disableTurnAngle);
}

// An attack turns in one of two ways: a rotateSpeed above 0 allows this one, while CanAttackFace
// needs 0 or less together with rotateLocking, so the two do not hold at once.
bool AiCommander::CanAttackRotate() const {
  const AttackSetting* setting = currentAttackSetting.get();
  return setting && setting->rotateSpeed > 0 && aiStatusData->rotateEnable;
}

bool AiCommander::CanAttackFace() const {
  const AttackSetting* setting = currentAttackSetting.get();
  return setting && setting->rotateSpeed <= 0 && setting->rotateLocking && aiStatusData->rotateEnable;
}

}  // namespace game
