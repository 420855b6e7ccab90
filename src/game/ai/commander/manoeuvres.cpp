// The moves of an AI's states besides plain walking: circling, curving in, jumping, keeping away, hiding,
// teleporting next to the target or the master, shifting in and rolling aside.

#include <array>

#include "engine/physics/physics.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/ai/core/ai_graph.h"
#include "game/foundation/coop/messages.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/objects/scenery/link_line.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/entity/render_object.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// Solid props stop a leap as walls do: a role put down inside one could neither move nor be hit.
LayerMask Walls() {
  static const LayerMask mask = Layers::Mask({"Wall"});
  return mask;
}
LayerMask WallsAndObjects() {
  static const LayerMask mask = Layers::Mask({"Wall", "Object"});
  return mask;
}

constexpr float kCurveCastShare = 0.5f;  // of a second's move
constexpr float kTransportReach = 0.7f;  // of the attack range
// Size of the fixed buffer in ChooseTransportPoint, whose search ends when it is full.
constexpr size_t kMaxTransportAwayCells = 100;
constexpr float kTransportAwayCastRadius = 0.5f;
constexpr float kStepTime = 0.05f;
constexpr float kTransportJumpTime = 0.18f;
constexpr float kHideCheckRadius = 0.4f;
constexpr int kHideNear = 6;  // cells: the hiding places lie between these two
constexpr int kHideFar = 10;
// Each offset can take 5 values on either side of zero, so 4 * 5 * 5 = 100 slots hold every
// candidate that ProcessEndHide can collect.
constexpr size_t kHideCandidates = 4 * (kHideFar - kHideNear + 1) * (kHideFar - kHideNear + 1);

int RandomSide() { return Random::Range(0, 2) == 0 ? 1 : -1; }

void CreateEffect(std::string name, Vec2 at) {
  if (ObjectsManager* objects = ObjectsManager::Instance()) {
    objects->CreateObject(ResType::PrefabOtherEffect, std::move(name), ToVec3(at));
  }
}

}  // namespace

// The change to Idle takes effect inside the call, while the calling state's method still runs on
// to its end.
void AiCommander::StopIfPlayerIsStealthy() {
  const PlayerEntity* player = ai::MyPlayer();
  if (player && player->HaveEffect(EffectTypeNew::Stealth)) GotoAiState(AIState::Idle);
}

void AiCommander::BackOffOrDefend(Steering& steering) {
  if (CheckMoveBack()) {
    // Once CheckMoveBack has taken over, the steering must not overwrite it; with setVelocity off,
    // UpdateAI skips ApplySteering.
    steering.setVelocity = false;
    steering.autoSetRotate = false;
  } else {
    TryDefend();
  }
}

void AiCommander::EnterWalkAround() {
  // A slave draws no side of its own, since its random draw could differ from the master's.
  if (IsNetworkSlave()) return;
  aiStatusData->aiLeftRight = RandomSide();
  PlayWalkAnimation();
  TryDefend();
}

// Circles the target at top speed by moving at right angles to the line towards it, worked out
// anew each frame while the role keeps facing the target. The velocity is also stored, so that
// ProcessKeepWalk can carry on with it.
void AiCommander::ProcessWalkAround(Steering& steering) {
  AiStatusData& status = *aiStatusData;
  RoleEntity& self = *role;
  steering.autoSetRotate = false;
  StopIfPlayerIsStealthy();
  const Vec3 toTarget = Normalized(status.TargetPos - self.Position());
  const float speed = callbacks.GetMaxMoveSpeed ? callbacks.GetMaxMoveSpeed() : self.GetMaxMoveSpeed();
  const Vec2 around = Rotated(Vec2(toTarget), static_cast<float>(status.aiLeftRight) * 90) * speed;
  status.lastCalcVelocity = Vec3(around, toTarget.z * speed);
  // The master sends its velocity to the other peers each time this state is processed.
  if (IsNetworkMaster() && multiplayer) {
    multiplayer->DoSomething(MessageMainGame::RoleActionType::Speed, 0, 0, 0, around.x, around.y);
  }
  if (self.HaveProperty(ObjectPropertyKey::DontTurnToAttack)) self.SetKeepFaceToDireciton(false);
  self.FaceDirection(Vec2(status.TargetPos) - Position());
  steering.velocity = Vec2(status.lastCalcVelocity);
  BackOffOrDefend(steering);
}

// Goes on with the last stored velocity without working it out again. The path is therefore
// straight, while the facing still follows the target.
void AiCommander::ProcessKeepWalk(Steering& steering) {
  const AiStatusData& status = *aiStatusData;
  steering.autoSetRotate = false;
  StopIfPlayerIsStealthy();
  role->FaceDirection(Vec2(status.TargetPos) - Position());
  steering.velocity = Vec2(status.lastCalcVelocity);
  BackOffOrDefend(steering);
}

void AiCommander::ProcessMoveBack() {
  BattleEntity* target = Target();
  if (!target) return;
  constexpr float kBackReach = 0.7f;  // of the attack range
  constexpr float kStopped = 0.01f;
  // The retreat goes on while the target is within 0.7 of the attack range. With a range of 10 the
  // role starts braking beyond 7, and it reports StopMoving once it has really slowed down, which
  // may take several frames.
  if (Distance(target->Position(), role->Position()) <= kBackReach * GetAttackRange()) return;
  role->StopMove();
  const Vec2 velocity = callbacks.GetCurentVelocity ? callbacks.GetCurentVelocity() : role->GetVelocity();
  if (Length(velocity) < kStopped) SetCondition(AICondition::StopMoving);
}

// Plans the curve and hands over to WaitMoveCurve at once; with walls on both sides it walks instead.
void AiCommander::ProcessMoveCurve() {
  AiStatusData& status = *aiStatusData;
  const Vec2 targetPos = Vec2(status.TargetPos);
  if (CheckKeepDistance(targetPos)) return;
  // The settings give the distance in percent: a context1 of 60 means 0.6, and a context2 of 90
  // besides makes it a random value from 0.6 to 0.9.
  moveCurveKeepDistance = 0.7f;
  if (const AiSetting* setting = status.currentAiSetting.get(); setting && setting->context1 >= 1) {
    constexpr float kPercent = 100;
    moveCurveKeepDistance = static_cast<float>(setting->context1) / kPercent;
    if (setting->context2 >= 1) {
      moveCurveKeepDistance = Random::Range(static_cast<float>(setting->context1) / kPercent,
                                            static_cast<float>(setting->context2) / kPercent);
    }
  }
  status.aiLeftRight = RandomSide();
  // Sweeps the role's own size along half a second of the curve's starting velocity, against walls
  // only.
  auto blocked = [this](Vec2 velocity) {
    return Physics::CircleCast(Position(), role->Size(), Normalized(velocity),
                               Length(velocity) * kCurveCastShare, Walls())
        .has_value();
  };
  if (blocked(CalcMoveCurveVelocity(targetPos, status.aiLeftRight))) {
    status.aiLeftRight = -status.aiLeftRight;
    if (blocked(CalcMoveCurveVelocity(targetPos, status.aiLeftRight)))
      return GotoAiState(AIState::WalkToTarget);
  }
  PlayWalkAnimation();
  // The time left in this state is handed on as the duration of the curve.
  GotoAiState(AIState::WaitMoveCurve, status.aiStateTime);
}

void AiCommander::ProcessWaitMoveCurve(Steering& steering) {
  const AiStatusData& status = *aiStatusData;
  // Worked out each frame, because the target moves; the side stays the one that ProcessMoveCurve
  // chose.
  steering.velocity = CalcMoveCurveVelocity(Vec2(status.TargetPos), status.aiLeftRight);
  tmpP1 = role ? role->Position() : Vec3{};
  tmpP2 = status.TargetPos;
  tmpVelocity = ToVec3(steering.velocity);
  // When time is up the role keeps curving, but now waits for a chance to attack and no longer
  // backs off or defends.
  if (status.isAiStateTimeEnd) {
    if (CheckInRangeAndCanAttack()) SetCondition(AICondition::CanAttackTarget);
    return;
  }
  BackOffOrDefend(steering);
}

void AiCommander::ProcessKeepDistance(Steering& steering) {
  AiStatusData& status = *aiStatusData;
  const AiSetting* setting = status.currentAiSetting.get();
  const Vec2 away = Vec2(Normalized(role->Position() - status.TargetPos)) * (setting ? setting->speed : 0);
  steering.velocity = away;
  status.lastCalcVelocity = ToVec3(away);
  steering.autoSetRotate = false;
  // The velocity goes to the role directly below, so UpdateAI must not apply it a second time.
  steering.setVelocity = false;
  // Faces against the movement, so the role looks at the target while it backs away. Without a
  // setting the speed is 0 and there is no direction left to face.
  role->FaceDirection(-Normalized(away));
  role->SetTargetVelocity(away, DragType::Default, AccType::Default, 0);
  PlayAnimation(ObjectAnimation::Back);
}

// Turns towards the target, then leaps off to one side of it.
void AiCommander::ProcessJump(AIState state, Steering& steering) {
  AiStatusData& status = *aiStatusData;
  RoleEntity& self = *role;
  // Must come first, since the leap's deviation is measured from the facing.
  self.SetRootDirection(Vec2(status.TargetPos) - Position());
  const int draw = Random::Range(0, 100);
  // An even chance: 0 to 49 leaps left, 50 to 99 leaps right. Jump deviates by 60 degrees and the
  // other jump by 30.
  const bool toRight = draw > 49;
  const float deviation = (state == AIState::Jump ? 60.0f : 30.0f) * (toRight ? -1 : 1);
  const Vec2 direction = Rotated(self.Up(), deviation);
  PlayAnimation(toRight ? ObjectAnimation::JumpRight : ObjectAnimation::JumpLeft);
  const AiSetting* setting = FindAiSetting(state);
  // Stored because ProcessWaitJump flies on with this velocity and doesn't choose a direction
  // again.
  status.lastCalcVelocity = ToVec3(direction * (setting ? setting->speed : 0));
  steering.velocity = Vec2(status.lastCalcVelocity);
}

// The role swells in mid-air: 1.3 times its size halfway, back to 1 on landing.
void AiCommander::ProcessWaitJump(Steering& steering) {
  const AiStatusData& status = *aiStatusData;
  steering.velocity = Vec2(status.lastCalcVelocity);
  if (!callbacks.SetScale) return;
  const float half = status.aiStateTotalTime * 0.5f;
  // Landing restores the normal size, and a jump without duration stops here before the division
  // by half.
  if (status.isAiStateTimeEnd || half <= 0) return callbacks.SetScale(Vec3(1));
  constexpr float kSwell = 0.3f;
  // With a total of 0.4, half is 0.2; at 0.3 left the scale is 1 + 0.3 * (0.2 - 0.1) / 0.2 = 1.15.
  const float scale = 1 + kSwell * (half - std::abs(status.aiStateTime - half)) / half;
  callbacks.SetScale(Vec3(scale));
}

// Each hiding place is tried at most once; with none free the role stays where it is.
void AiCommander::ProcessEndHide() {
  const MapData* map = ai::LevelMap();
  if (!map) return;
  const IntVector2 center = map->PositionToPoint(Vec2(aiStatusData->TargetPos));
  std::array<IntVector2, kHideCandidates> candidates{};
  size_t count = 0;
  // Both offsets have to pass, so the places lie diagonally from the target: (6, 6) qualifies, (0,
  // 8) does not.
  auto isNear = [](int offset) { return std::abs(offset) >= kHideNear && std::abs(offset) <= kHideFar; };
  for (int dx = -kHideFar; dx <= kHideFar; ++dx) {
    for (int dy = -kHideFar; dy <= kHideFar; ++dy) {
      const IntVector2 cell = center + IntVector2{dx, dy};
      if (isNear(dx) && isNear(dy) && map->IsFloor(cell)) candidates[count++] = cell;
    }
  }
  static const LayerMask kRoles = Layers::Mask({"Enemy", "Player", "EnemyHide"});
  while (count > 0) {
    const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(count)));
    const Vec2 spot = map->PointToCenterPosition(candidates[pick]);
    if (!Physics::OverlapCircle(spot, kHideCheckRadius, kRoles)) {
      if (gameObject) gameObject->GetTransform().SetPosition(ToVec3(spot));
      return;
    }
    // The last candidate fills the gap of the rejected one, so the remaining ones stay together at
    // the front and the loop is sure to end.
    candidates[pick] = candidates[--count];
  }
}

// A role with its own begin animation plays it and keeps its state time. Any other is hidden
// behind an effect and moves on after a short fixed step.
void AiCommander::EnterTransport() {
  if (sprite && sprite->HaveAnimation(ObjectAnimation::TransportBegin)) {
    sprite->PlayAnimation(ObjectAnimation::TransportBegin, {.speed = 1});
    return;
  }
  if (sprite) sprite->PlayAnimation(ObjectAnimation::Idle);
  CreateEffect("TransportP1", Position());
  Hide(ShowPart::All);
  ResetAITime(kStepTime);
}

void AiCommander::EnterTransportStep2() {
  RoleEntity& self = *role;
  const Vec2 point = ChooseTransportPoint();
  SceneObject* lineObject = nullptr;
  if (const AssetRef<Template> own = self.GetPropertyAssetReference(ObjectPropertyKey::PrefabTransportLine)) {
    lineObject = self.CreateSceneObjectAtCurrentPosition(own, /*dontScale=*/true);
  } else if (ObjectsManager* objects = ObjectsManager::Instance()) {
    RenderObject* made = objects->CreateObject(ResType::PrefabOtherEffect, "TransportLine", self.Position());
    lineObject = made ? &made->Object() : nullptr;
  }
  // Kept for EnterTransportStep3, which shows its arrival effect there.
  aiStatusData->lastTargetPos = point;
  // The start of the line has to be read before SetPosition, because afterwards the role has
  // already left it.
  Vec3 lineStart = self.Position();
  if (SceneObject* from = self.GetPropertyGameObject(ObjectPropertyKey::GoTransportPos)) {
    lineStart = from->GetTransform().Position();
  }
  self.SetPosition(point);
  if (LinkLine* line = lineObject ? lineObject->GetComponent<LinkLine>() : nullptr) {
    line->Init(lineStart, ToVec3(point));
  }
  ResetAITime(kTransportJumpTime);
}

// Away from a hero into its reach, or up to the target; where nothing fits, the role stays.
Vec2 AiCommander::ChooseTransportPoint() {
  auto* player = dynamic_cast<PlayerEntity*>(Target());
  // TransportAway takes precedence against a hero. If no cell is close enough then, the role
  // stays, and Transport is not tried instead.
  if (HaveAiSetting(AIState::TransportAway) && player) {
    const MapData* map = ai::LevelMap();
    const std::vector<IntVector2>& near = player->GetNearPoints();
    const float reach = kTransportReach * GetAttackRange();
    std::array<Vec2, kMaxTransportAwayCells> cells{};
    size_t count = 0;
    // Goes through the hero's near points from the end of the list. With an attack range of 10,
    // cells whose centre is less than 7 from the hero are kept.
    for (auto cell = near.rbegin(); map && cell != near.rend() && count < cells.size(); ++cell) {
      const Vec2 center = map->PointToCenterPosition(*cell);
      if (Distance(center, player->Position2D()) < reach) cells[count++] = center;
    }
    if (count > 0) {
      Vec2 point = cells[static_cast<size_t>(Random::Range(0, static_cast<int>(count)))];
      const Vec3 from = player->Position();
      const Vec3 to = ToVec3(point);
      // Swept from the hero outwards, so an obstacle in between leaves the role on the hero's side
      // of it.
      if (auto hit = Physics::CircleCast(Vec2(from), kTransportAwayCastRadius, Vec2(to - from),
                                         Distance(from, to), WallsAndObjects())) {
        point = hit->centroid;
      }
      return point;
    }
  } else if (HaveAiSetting(AIState::Transport)) {
    if (Vec2 point; TryFindPositionToTransportToAttackTarget(point)) return point;
  }
  return Position();
}

// Beyond the target, on the line from the role through it, or in another empty cell within reach.
bool AiCommander::TryFindPositionToTransportToAttackTarget(Vec2& position) {
  position = Vec2(0);
  BattleEntity* target = Target();
  const RunContext* run = RunContext::Current();
  MapPathController* paths = run ? run->Paths() : nullptr;
  const MapData* map = ai::LevelMap();
  if (!target || !paths || !map) return false;
  const float range = GetAttackRange();
  // With a range of 5 and sizes of 0.5 each, the preferred point lies 3.5 + 0.5 + 0.5 = 4.5 behind
  // the target's centre.
  const float beyond = kTransportReach * range + target->Size() + role->Size();
  const Vec2 preferred =
      target->Position2D() + Vec2(Normalized(target->Position() - role->Position())) * beyond;
  const IntVector2 preferredCell = map->PositionToPoint(preferred);
  std::vector<IntVector2> cells =
      paths->FindPointsNear(target->Position2D(), range + target->Size() + role->Size());
  CommonFunctions::Shuffle(cells);
  const auto found = std::ranges::find(cells, preferredCell);
  const bool preferredFirst = found != cells.end();
  // Brings the preferred cell to the front and leaves the others in their shuffled order. It is
  // tried first and the rest serve as random substitutes.
  if (preferredFirst) std::rotate(cells.begin(), found, found + 1);
  for (size_t index = 0; index < cells.size(); ++index) {
    if (!paths->CheckIsEmptyGrid(cells[index])) continue;
    // The preferred cell uses the exact point on the line, the others their centre.
    Vec2 point = index == 0 && preferredFirst ? preferred : map->PointToCenterPosition(cells[index]);
    const Vec2 from = Position();
    // Swept from the role, so the result may be a point in front of an obstacle on the way and not
    // the chosen cell itself.
    if (auto hit =
            Physics::CircleCast(from, role->Size(), point - from, Distance(from, point), WallsAndObjects())) {
      point = hit->centroid;
    }
    position = point;
    return true;
  }
  return false;
}

void AiCommander::EnterTransportStep3() {
  if (sprite && sprite->HaveAnimation(ObjectAnimation::TransportEnd)) {
    sprite->PlayAnimation(ObjectAnimation::TransportEnd, {.noMix = true});
    return;
  }
  CreateEffect("TransportP2", aiStatusData->lastTargetPos);
  ResetAITime(kStepTime);
}

// Puts the role on a follow point near its master; without a master or a map it stays where it is.
void AiCommander::ProcessTransportToMaster() {
  PlayerEntity* master = GetMasterPlayer ? GetMasterPlayer() : nullptr;
  const MapData* map = ai::LevelMap();
  if (!master || !map) return;
  const Vec2 point = map->PointToCenterPosition(master->GetSummonRandomFollowPoint());
  role->SetPosition(point);
  CreateEffect("SummonBlinkB", point);
}

// The collider comes back a moment into the shift, and the role slides out along its facing.
void AiCommander::ProcessShiftIn() {
  const AiStatusData& status = *aiStatusData;
  // The flag makes the rest happen once per shift, at the first frame that reaches ShiftTime.
  if (status.aiStatePassTime < ShiftTime || isShiftShowCollider) return;
  LogInfo("AIState.ShiftIn: {} {}", status.aiStateTotalTime, status.aiStateTime);
  isShiftShowCollider = true;
  Show(ShowPart::Collider);
  role->SetTargetVelocity(role->Up() * ShiftSpeed, DragType::Slide, AccType::Replace);
}

void AiCommander::EnterRoll() {
  RoleEntity& self = *role;
  // The turn is immediate, so the roll starts off in its random direction.
  self.FaceDirection(Normalized(Random::InsideUnitCircle()), {.immediate = true});
  self.StopMove();
  PlayAnimation(ObjectAnimation::Roll);
  // The collider stays hidden for the roll, and LeaveState shows it again whichever state follows.
  Hide(ShowPart::Collider);
  rollStep = 1;
  AudioManager::PlayRandomSfx(AudioUseType::EnemyRoll, Position());
}

}  // namespace game
