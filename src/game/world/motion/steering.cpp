#include "engine/physics/physics.h"
#include "game/devtools/debug_settings.h"
#include "game/roles/role/role_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/speed_controller.h"

namespace game {
namespace {

constexpr float kNearestRepelSquared = 0.333f;
// Turning the push makes a crowd slide around itself.
constexpr float kRepelTurn = -45;
constexpr int kMostBlockersTried = 5;
constexpr float kSteepestWall = 70;
constexpr float kArrivalTime = 0.1f;

constexpr float kOrbitAngle = 89.9f;
constexpr float kOnOrbitGap = 0.01f;
constexpr float kOnTangentGap = 0.001f;

// The same as a walk of TeammatesNear, for a visit that changes nothing.
template <class Visit>
void ForEachTeammateNear(const RoleEntity& role, Vec2 position, float range, Visit visit) {
  const BattleObjectsSelector teammates{.fromTeam = role.team, .getTeammates = true};
  ObjectsManager::Instance()->ForEachNearExactly(RenderObjectType::Enemy, ToVec3(position), range,
                                                 PoolVarient::None, [&](RenderEntity& other) {
                                                   if (teammates.WhetherSelect(&other)) visit(other);
                                                 });
}

NearBattleObjects TeammatesNear(const RoleEntity& role, Vec2 position, float range) {
  return ObjectsManager::Instance()
      ->GetObjectsNearExactly(RenderObjectType::Enemy, ToVec3(position), range, PoolVarient::None)
      .SelectEntity(BattleObjectsSelector{.fromTeam = role.team, .getTeammates = true});
}

}  // namespace

Vec2 SpeedController::CalcVtoTargetPos(Vec2 currentV, Vec2 targetPos) {
  const DebugSettings& debug = DebugSettings::Instance();
  const float maxSpeed = GetMaxMoveSpeed();
  const Vec2 wanted = Normalized(targetPos - BodyPosition());
  const Vec2 heading = Approximately(currentV, Vec2(0)) ? RestingHeading() : Normalized(currentV);

  // The more it heads the wrong way, the harder it brakes.
  const float turnDrag = debug.overrideMoveDrag
                             ? debug.moveDrag
                             : GetPropertyFloat(ObjectPropertyKey::TurnDragRate, DefaultMoveDrag);
  const float keep =
      Clamp01(1 - fixedDeltaTime * Square(std::min(1 - Dot(wanted, heading), 1.f)) * turnDrag / 4);
  if (HaveProperty(ObjectPropertyKey::SmoothTurn)) {
    const float most = fixedDeltaTime * GetTurnSpeed();
    return Rotated(heading, Clamp(SignedAngle(heading, wanted), -most, most)) * maxSpeed * Square(keep);
  }
  const float rate = debug.overrideTurnAccleraton
                         ? debug.turnAcceleration
                         : GetPropertyFloat(ObjectPropertyKey::TurnAccRate, DefaultTurnAcceleration);
  return ClampLength(currentV * keep + wanted * (maxSpeed * rate * fixedDeltaTime), maxSpeed);
}

Vec2 SpeedController::CalcVtoFollowPos(Vec2 currentV, Vec2 targetPos) {
  if (!HaveTurnSpeed() || Approximately(currentV, Vec2(0))) return currentV;
  const float maxSpeed = GetMaxMoveSpeed();
  const float orbitSpeed = followSpeed < 0 ? maxSpeed : followSpeed;
  const float speed = Length(currentV);
  const Vec2 heading = currentV / speed;
  const Vec2 toCenter = targetPos - BodyPosition();
  const float bearing = SignedAngle(heading, toCenter);
  const float side = Sign(bearing);

  // Turning cannot bring it onto the orbit while one circle lies within the other.
  const float turningRadius = speed / (GetTurnSpeed() * kDegToRad);
  if (Distance(toCenter, Perpendicular(heading) * side * turningRadius) <
      std::abs(followDistance - turningRadius)) {
    return heading * orbitSpeed;
  }

  const float passing = std::abs(Cross(heading, toCenter));
  const float gap = std::abs(passing - followDistance);
  const bool abeamOrBehind = std::abs(bearing) >= kOrbitAngle;
  if (abeamOrBehind && std::abs(bearing) <= 180 - kOrbitAngle && gap < kOnOrbitGap) {
    turnDelta = side * followRotate * fixedDeltaTime;
    return Rotated(heading, turnDelta / 2) * orbitSpeed;
  }
  if (abeamOrBehind || gap >= kOnTangentGap) {
    float turn = GetTurnSpeed() * fixedDeltaTime;
    if (Length(toCenter) >= followDistance) {
      const float tangent = std::asin(followDistance / Length(toCenter)) * kRadToDeg;
      turn = std::min(turn, std::abs(side * tangent - bearing));
    }
    turnDelta = abeamOrBehind || passing >= followDistance ? side * turn : -side * turn;
    return Rotated(heading, turnDelta / 2) * GetMinSpeedToMove();
  }

  // On the tangent: full speed, until it is time to match the orbit's.
  const float matchTime = speed == followSpeed ? 0 : std::abs(speed - followSpeed) / GetAcceleration();
  const float ahead = Dot(heading, toCenter);
  const bool arriving = ahead <= matchTime * (speed + followSpeed) / 2 ||
                        ahead <= matchTime * (maxSpeed + followSpeed) / 2 ||
                        ahead < maxSpeed * fixedDeltaTime;
  return heading * (arriving ? orbitSpeed : maxSpeed);
}

Vec2 SpeedController::AvoidCollideByRepulsion() {
  if (!EnableAvoidEnemyCollide || !role) return {0, 0};
  const DebugSettings& debug = DebugSettings::Instance();
  const float coefficient = debug.overrideRepelCoefficient ? debug.repelCoefficient : RepelCoefficient;
  const float keep = debug.overrideRepelSpeedDragRatio ? debug.repelSpeedDragRatio : RepelSpeedDragRatio;

  const Vec2 position = BodyPosition();
  Vec2 force{0};
  ForEachTeammateNear(*role, position, RepelStartDistance, [&](const RenderEntity& other) {
    const Vec2 away = position - other.Position2D();
    const float squared = std::max(LengthSquared(away), kNearestRepelSquared);
    force += away / (squared * std::sqrt(squared));
  });
  repelSpeed = Rotated(force, kRepelTurn) * (coefficient * fixedDeltaTime) + repelSpeed * keep;
  return repelSpeed;
}

Vec2 SpeedController::AvoidCollide(Vec2 velocity, float seconds, bool checkWall) {
  if (!avoidEnemyCollide || !role || Approximately(velocity, Vec2(0))) return velocity;
  const Vec2 position = BodyPosition();
  if (avoidingToMidPos && Distance(position, avoidingToMidPos->point) <= GetMaxMoveSpeed() * kArrivalTime) {
    velocity = CalcVtoTargetPos(velocity, std::exchange(avoidingToMidPos, std::nullopt)->point);
  }
  const Vec2 movement = velocity * seconds;
  Vec2 ray = movement;
  if (avoidingToMidPos) {
    ray = avoidingToMidPos->point - position;
  } else if (selfTargetMode == SetSpeedTargetMode::Pos) {
    ray = ClampLength(selfTargetPosition - position, Length(movement));
  }
  LookAhead(ray, movement, checkWall);
  return avoidingToMidPos ? CalcVtoTargetPos(velocity, avoidingToMidPos->point) : velocity;
}

// Deflects the ray to either side in turn until it is free, and makes its end the detour point.
void SpeedController::LookAhead(Vec2 ray, Vec2 movement, bool checkWall) {
  const Vec2 position = BodyPosition();
  PoolListHandle<RoleEntity*> candidates;
  Vec2 checkRay{0};
  int passesLeft = 0;
  const auto lookAlong = [&](Vec2 way) {
    const float range = std::min(Length(way) + 2 * role->Size(), MaxAvoidCollideDistance);
    checkRay = Normalized(way) * range;
    candidates->clear();
    candidates.AddRange(TeammatesNear(*role, position, range).CastEntity<RoleEntity>());
    passesLeft = std::min<int>(candidates->size(), kMostBlockersTried);
  };
  lookAlong(ray);
  if (passesLeft == 0) return;

  std::array<MoveCollideInfo, 2> blockerOnSide;
  blockerOnSide.fill({checkRay, position + checkRay});
  std::optional<MoveCollideInfo> lastBlocker;
  bool mayRestart = avoidingToMidPos.has_value();
  int side = -1;
  while (const auto blocker = CheckIsCollidingInMovement(checkRay, candidates.List(), checkWall)) {
    if (std::exchange(mayRestart, false)) {
      lookAlong(movement);
      continue;
    }
    lastBlocker = blockerOnSide[side > 0] = *blocker;
    side = -side;
    checkRay = AvoidCollideInMovement(blocker->checkRay, side, blockerOnSide[side > 0]);
    if (selfTargetMode == SetSpeedTargetMode::Pos && blocker->collideWithRole &&
        Distance(position, selfTargetPosition) <= role->Size() + blocker->collideWithRole->Size()) {
      FinishTarget();
      break;
    }
    if (--passesLeft <= 0) break;
  }
  if (!lastBlocker) return;
  float length = std::min(Length(ray), Length(checkRay));
  if (!lastBlocker->collideWithRole)
    length = std::min(Length(ray), Distance(position, lastBlocker->position));
  avoidingToMidPos = {position + Normalized(checkRay) * length, LevelTime()};
}

std::optional<MoveCollideInfo> SpeedController::CheckIsCollidingInMovement(
    Vec2 movement, std::span<RoleEntity* const> nearObjs, bool checkWall) const {
  const Vec2 position = BodyPosition();
  const float size = role->Size();
  const int height = role->GetPropertyInt(ObjectPropertyKey::Float);
  RoleEntity* nearest = nullptr;
  float nearestGap = kInfinity;
  for (RoleEntity* other : nearObjs) {
    if (role == other || other->GetPropertyInt(ObjectPropertyKey::Float) != height) continue;
    const Vec2 to = other->Position2D() - position;
    const bool inTheWay =
        Dot(movement, to) >= 0 && std::abs(Cross(movement, to)) < (size + other->Size()) * Length(movement);
    if (!inTheWay || Length(to) - other->Size() >= nearestGap) continue;
    nearest = other;
    nearestGap = Length(to) - other->Size();
  }
  if (nearest) return MoveCollideInfo{movement, nearest->Position2D(), nearest};
  if (!checkWall) return std::nullopt;

  PoolListHandle<CastHit> hits;
  Physics::CircleCastAll(position, size, movement, Length(movement),
                         {Layers::Mask({"Wall"}), /*triggers=*/false}, hits.List());
  if (hits->empty()) return std::nullopt;
  for (const CastHit& hit : hits) {
    if (Angle(hit.point - hit.centroid, movement) <= kSteepestWall)
      return MoveCollideInfo{movement, hit.centroid};
  }
  return MoveCollideInfo{movement, position + movement};
}

Vec2 SpeedController::AvoidCollideInMovement(Vec2 movement, int side, const MoveCollideInfo& blocker) const {
  const Vec2 to = blocker.position - BodyPosition();
  const float distance = Length(to);
  const float sizes = role->Size() + (blocker.collideWithRole ? blocker.collideWithRole : role.Get())->Size();
  const float deflection =
      distance < sizes + AvoidCollideMakeSpaceHalf
          ? 90
          : 2 * std::asin((sizes / 2 + AvoidCollideMakeSpaceHalf) / distance) * kRadToDeg;
  const float bearing = SignedAngle(movement, to);
  const Vec2 deflected = Rotated(movement, -Sign(bearing) * (deflection * side - std::abs(bearing)));

  const bool followsBlocker = blocker.collideWithRole &&
                              distance - sizes < GetMaxMoveSpeed() * kArrivalTime &&
                              Dot(deflected, blocker.collideWithRole->GetWillingVelocity()) > 0;
  return followsBlocker ? Vec2(0) : deflected;
}

}  // namespace game
