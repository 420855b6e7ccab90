// How an AI walks: by grid path to its target, its master or a patrol point, and the small moves of its
// states: stepping back, keeping away, circling in on a curve.

#include "game/ai/boss/boss_entity.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/ai/core/ai_graph.h"
#include "game/combat/attack_setting.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/generation/path/path_finder.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr float kPatrolReach = 7;
constexpr float kLostTargetDelay = 0.5f;
constexpr float kKeepDistanceMargin = 0.5f;

}  // namespace

bool AiCommander::IsRangeAttacker() const {
  if (callbacks.GetIsRangeAttack) return callbacks.GetIsRangeAttack();
  return role && role->GetIsRangeAttack();
}

void AiCommander::ProcessWalkToTarget(bool isStarting) {
  AiStatusData& status = *aiStatusData;
  if (isStarting) {
    status.isWalkJumping = false;
    PlayWalkAnimation();
    ChooseWalkPoint();
    status.lastTargetPosReached = true;
    if (!IsNetworkSlave()) DropPathFinder();
  }
  const WalkTargetType type = status.walkTargetType;
  if (type == WalkTargetType::AttackTarget || type == WalkTargetType::NearTarget) {
    WatchTargetWhileWalking();
  } else if (type == WalkTargetType::Patrol) {
    FindTarget();
    if (Target()) SetCondition(AICondition::EndOfTime);
  }
  if (status.isWalkHide) SetCondition(AICondition::WalkHide);
  status.TargetPos = ToVec3(walkToTargetPos);
  if (!pathFinder) CreatePathFinder();
  RoleEntity& self = Deref(role);
  if (pathFinder && pathFinder->HasNextPosition()) {
    self.SetTargetPos(pathFinder->GetNextPosition(), DragType::Default, status.walkToSpeedMult);
  } else {
    DropPathFinder();
    SetCondition(AICondition::ReachWalkTarget);
  }
  FaceWhileWalking();
  TryDefend();
  self.UpdateWalkAnimationByAI();
}

void AiCommander::ChooseWalkPoint() {
  switch (aiStatusData->walkTargetType) {
    case WalkTargetType::Patrol: walkToTargetPos = GetRandomNearPos(kPatrolReach); break;
    case WalkTargetType::Master:
      if (PlayerEntity* master = GetMasterPlayer ? GetMasterPlayer() : nullptr) {
        walkToTargetPos = master->Position2D();
      }
      break;
    case WalkTargetType::AttackTarget:
      if (Target()) ApproachForAttack();
      break;
    default: break;
  }
  if (isDebugingWalkToPos) walkToTargetPos = debugWalkToPos;
}

// A monster picks the attack that it means to make, and the crowd tells it whether to come that close or
// to wait at a distance.
void AiCommander::ApproachForAttack() {
  AiStatusData& status = *aiStatusData;
  walkToTargetPos = Target()->Position2D();
  if (!IsNormalEnemy()) return;
  status.walkToAttackIndex = -1;
  status.walkToAttackRange = GetAttackRange();
  if (!attackSettings.empty()) {
    const std::vector<int>& available = GetAvailableAttacks(nullptr, /*ignoreTarget=*/true);
    if (!available.empty()) {
      const int index = available[Random::Range(0, static_cast<int>(available.size()))];
      // Requested, the walk's choice skips the cooldown and reach tests when the attack comes.
      SetNextAttackInfo({.index = index});
      status.walkToAttackRange = attackSettings[index]->range;
    }
  }
  GlobalEnemyController* crowd = ai::Crowd();
  if (!crowd) return;
  shouldWalkToKeepDistance =
      !crowd->ApplyForWalkToPlayer(enemy, status.walkToAttackRange, walkToTargetPos, keepDistance);
  if (shouldWalkToKeepDistance) status.walkTargetType = WalkTargetType::NearTarget;
}

void AiCommander::WatchTargetWhileWalking() {
  BattleEntity* target = Target();
  if (!target || target->HaveEffect(EffectTypeNew::Stealth) || target->IsDead() ||
      target->HaveDynamicFlag(ObjectDynamicFlag::Hide)) {
    FindTarget();
  }
  if (!Target()) return SetNoTargetCondition(/*checkLosting=*/true, kLostTargetDelay);
  if (!IsRangeAttacker()) {
    if (CheckInRangeAndCanAttack()) SetCondition(AICondition::CanAttackTarget);
  } else if (stateMachine->HaveValue(AICondition::CanAttackTarget)) {
    LogInfo("last CanAttackTarget");
  }
}

// Walks end and start often: the finder of the last one, and the room its path grew to, serve the next.
void AiCommander::DropPathFinder() {
  if (pathFinder) sparePathFinder = std::move(pathFinder);
}

bool AiCommander::AvoidsGroundObjects() const {
  const bool floats = enemy && enemy->GetPropertyFloat(ObjectPropertyKey::Float) > 0;
  return !floats || DebugSettings::Instance().floatingEnemyAvoidCollideWithGroundObject;
}

void AiCommander::CreatePathFinder() {
  const RunContext* run = RunContext::Current();
  MapPathController* paths = run ? run->Paths() : nullptr;
  if (!paths || !role) return;
  RoleEntity& self = *role;
  const bool isBoss = dynamic_cast<BossEntity*>(&self) != nullptr;
  if (sparePathFinder && sparePathFinder->Controller() == paths) {
    pathFinder = std::move(sparePathFinder);
    pathFinder->Reset();
  } else {
    pathFinder = paths->CreatePathFinder();
  }
  PathFinder& finder = *pathFinder;
  finder.role = &self;
  finder.objRadius = self.Size();
  finder.checkObj = AvoidsGroundObjects();
  finder.checkTrap = avoidTrap;
  finder.checkEnemy = finder.ignoreSrcEnemy = !isBoss;
  finder.fullSearch = isBoss;
  finder.keepDistanceToTarget = keepDistance;
  finder.canGoThroughWall = self.CanGoThroughWall();
  finder.SetTargetPosition(walkToTargetPos, /*restart=*/true);
}

// A melee role walking up to its target looks where it goes; otherwise it keeps an eye on its target.
void AiCommander::FaceWhileWalking() {
  RoleEntity& self = *role;
  BattleEntity* target = Target();
  if (faceToWalkingDirection || (!shouldWalkToKeepDistance && !IsRangeAttacker())) {
    self.SetKeepFaceToDireciton(true);
  } else if (target && !self.HaveProperty(ObjectPropertyKey::DontTurnToAttack)) {
    self.SetKeepFaceToDireciton(false);
    FaceToTarget(target);
  } else {
    self.SetKeepFaceToDireciton(true);
  }
}

void AiCommander::PlayWalkAnimation() {
  if (aiStatusData->isWalkHide) return PlayAnimation(ObjectAnimation::WalkHide, true);
  const bool hasStart = sprite && sprite->HaveAnimation(ObjectAnimation::WalkStart);
  PlayAnimation(hasStart ? ObjectAnimation::WalkStart : ObjectAnimation::Walk, true);
}

// The step back itself comes from the move events of the Back animation.
bool AiCommander::CheckMoveBack() {
  BattleEntity* target = Target();
  if (!target || !IsAiAvailable(AIState::MoveBack)) return false;
  const AiSetting* setting = FindAiSetting(AIState::MoveBack);
  if (!setting || setting->context1 <= 0 || GetDistanceToTarget() >= static_cast<float>(setting->context1)) {
    return false;
  }
  FaceToTarget(target, /*immediately=*/true);
  role->StopMove();
  aiStatusData->lastCalcVelocity = -Normalized(target->Position() - role->Position()) * setting->speed;
  GotoAiState(AIState::MoveBack);
  return true;
}

bool AiCommander::CheckKeepDistance(Vec2 targetPos) {
  if (!HaveAiSetting(AIState::KeepDistance)) return false;
  if (Distance(targetPos, Position()) >= GetAttackRange() - kKeepDistanceMargin) return false;
  GotoAiState(AIState::KeepDistance);
  return true;
}

// Far away the move bends slightly, at the kept radius it runs round the point, nearer it leads away: the
// role spirals onto that circle.
Vec2 AiCommander::CalcMoveCurveVelocity(Vec2 targetPos, int leftRight) const {
  const float distance = Distance(targetPos, Position());
  const float radius = GetAttackRange() * moveCurveKeepDistance;
  float angle = kPi / 2;
  if (distance > radius) {
    angle = std::atan(radius / (distance - radius));
  } else if (distance < radius) {
    angle = kPi - std::atan(radius / (radius - distance));
  }
  const float speed = callbacks.GetMaxMoveSpeed ? callbacks.GetMaxMoveSpeed() : role->GetMaxMoveSpeed();
  return Rotated(Normalized(targetPos - Position()), static_cast<float>(leftRight) * angle * kRadToDeg) *
         speed;
}

// Counts the cells first and walks them again to the drawn one, so that nothing is gathered.
Vec2 AiCommander::GetRandomNearPos(float dis) const {
  const MapData* map = ai::LevelMap();
  if (!map) return Position();
  const int reach = map->FloatDisToPointDisRound(dis);
  const IntVector2 own = map->PositionToPoint(Position());
  auto forEachCell = [&](auto visit) {
    for (int y = own.y - reach; y <= own.y + reach; ++y) {
      for (int x = own.x - reach; x <= own.x + reach; ++x) {
        const IntVector2 cell{x, y};
        if (cell != own && map->IsFloor(cell) && visit(cell)) return;
      }
    }
  };
  int count = 0;
  forEachCell([&count](IntVector2) { return ++count, false; });
  if (count == 0) return Position();
  int pick = Random::Range(0, count);
  IntVector2 chosen = own;
  forEachCell([&](IntVector2 cell) {
    if (pick-- > 0) return false;
    chosen = cell;
    return true;
  });
  return map->PointToCenterPosition(chosen);
}

}  // namespace game
