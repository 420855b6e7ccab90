/*
 * Runs a thrown hand through flight, holding and return, and redraws its chain in each late frame.
 * GoAndGet starts the flight, in which Fly picks the position and PlaceHand sweeps for hits on the
 * way. A hit or the arrival goes through CheckOnCatch, which asks the owner's callback and ends
 * the flight. The hand then stays at lastHandPos until Back starts the return, which carries a
 * caught role along and reports its end.
 */
#include "game/level/objects/devil_hand.h"

#include "engine/physics/physics.h"
#include "engine/reflect/type.h"
#include "engine/render/line_renderer.h"
#include "game/fx/audio/audio_manager.h"
#include "game/roles/role/role_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr float kFirstMoment = 0.001f;
// The dot product is the cosine of half the angle, so turns below about 0.16 degrees count as
// none.
constexpr float kSameRotation = 0.999999f;  // a quaternion dot product above it is no turn

float PlanarDistance(Vec3 a, Vec3 b) { return Distance(Vec2(a), Vec2(b)); }

}  // namespace

ENGINE_DESCRIBE(DevilHand) {
  type.Base<Component>();
  ENGINE_FIELDS(team, speed, backLen, tillingRate, line, hand, handSpriteGo, handSpriteGet, colCenter,
                colRadius, lineShadow, lineOffset, audioCatched);
}

void DevilHand::OnStart() { Hide(); }

void DevilHand::OnLateFrame() {
  time += Clock::DeltaTime();
  UpdateLine();
}

void DevilHand::SetCallbacks(CatchCallback onCatchingTarget, BackCallback onCompleteBacking) {
  OnCatchingTarget = std::move(onCatchingTarget);
  OnCompleteBacking = std::move(onCompleteBacking);
}

Vec3 DevilHand::TargetPosition() const { return target ? target->Position() : targetPos; }

void DevilHand::SetShown(bool shown) {
  IsShowing = shown;
  line->SetEnabled(shown);
  if (lineShadow) lineShadow->SetEnabled(shown);
  hand->Object().SetActive(shown);
}

void DevilHand::GoAndGet(RoleEntity* role, Vec3 position) {
  LogInfo("Hook GoAndGet ({:.2f}, {:.2f}, {:.2f})", position.x, position.y, position.z);
  len = 0;
  SetShown(true);
  time = kFirstMoment;
  target = role;
  targetPos = position;
  isGoing = true;
  isBacking = false;
  // The jump from the old place to the root must not be swept, or it could catch roles lying
  // between.
  PlaceHand(GetTransform().Position(), /*dontCheckTrigger=*/true);
  // The first step still runs on the duration of the last flight or return; this one's is set after it.
  UpdateLine();
  hand->SetSprite(handSpriteGo);
  goTime = PlanarDistance(GetTransform().Position(), TargetPosition()) / speed;
}

void DevilHand::Back(float duration) {
  LogInfo("hook back ");
  // A second call during a return is ignored, so backFrom and the timing stay those of the first.
  if (isBacking) return;
  isGoing = false;
  isBacking = true;
  backFrom = hand->GetTransform().Position();
  time = kFirstMoment;
  goTime = duration < 0 ? PlanarDistance(backFrom, GetTransform().Position()) / speed : duration;
}

RoleEntity* DevilHand::ReleaseTarget() {
  if (target) target->BeenDragEnd();
  return std::exchange(target, nullptr);
}

void DevilHand::Hide() {
  SetShown(false);
  ReleaseTarget();
  isGoing = isBacking = false;
}

// Unforced, only a contact of the hand's own collider counts. Forced with no role, or with one the
// owner refuses, it stops the hand where it is.
bool DevilHand::CheckOnCatch(const Collider* collider, BattleEntity* entity, bool force) {
  if (!force && (collider == nullptr || &collider->Object() != &hand->Object())) return false;
  auto* role = dynamic_cast<RoleEntity*>(entity);
  if (role == nullptr || !OnCatchingTarget || OnCatchingTarget(*this, *role) != DamageResult::Receive) {
    if (force) isGoing = false;
    return false;
  }
  target = role;
  role->BeenDrag(-1);
  isGoing = false;
  hand->SetSprite(handSpriteGet);
  SetHookCenter(role->Position2D());
  // UpdateLine puts a resting hand back at lastHandPos, so the position has to be stored after the
  // hook is centred on the role.
  lastHandPos = hand->GetTransform().Position();
  AudioManager::PlayRandomSfx(audioCatched, Vec2(lastHandPos));
  LogInfo("catch {}", role->Name());
  return true;
}

void DevilHand::SetHookCenter(Vec2 point) {
  Transform& transform = hand->GetTransform();
  if (!colCenter) return transform.SetPosition(ToVec3(point));
  transform.SetUp(point - GetTransform().Position2D());
  // The turn above moves the catch point, so the remaining gap is measured only after it.
  transform.SetPosition(transform.Position2D() + point - colCenter->Position2D());
}

Vec3 DevilHand::Fly() {
  const Vec3 root = GetTransform().Position();
  const Vec3 goal = TargetPosition();
  hand->GetTransform().SetUp(goal - root);
  // On a catch the hand has already been centred on the role, so its stored position is kept
  // instead of the goal.
  if (time >= goTime) return CheckOnCatch(nullptr, target, /*force=*/true) ? lastHandPos : goal;
  // The distance is measured afresh each frame, so the hand follows a moving role. After 0.1 of
  // 0.2 seconds, with the goal 20 away, it is 10 out.
  len = time / goTime * PlanarDistance(root, goal);
  return root + Normalized(goal - root) * len;
}

Vec3 DevilHand::Return() {
  const Vec3 root = GetTransform().Position();
  // A duration of 0 leaves no share, which ends the return at once and avoids dividing by zero.
  const float shareLeft = goTime > 0 ? std::max(1 - time / goTime, 0.0f) : 0;
  // From 10 away with backLen 0.5, halfway through the time leaves 4.75, and the hand is placed
  // 5.25 from the root.
  len = std::max(PlanarDistance(root, backFrom) - backLen, 0.0f) * shareLeft;
  LogInfo("isBacking  {}", len);
  if (len == 0) {
    // Cleared before the callback, so that a Back called from there is not ignored. The role is
    // still held at this point, as nothing here releases it.
    isBacking = false;
    if (OnCompleteBacking) OnCompleteBacking(*this, target);
  }
  hand->GetTransform().SetUp(backFrom - root);
  return root + Normalized(backFrom - root) * (len + backLen);
}

void DevilHand::UpdateLine() {
  const Vec3 root = GetTransform().Position();
  if (!isGoing && !isBacking) hand->GetTransform().SetUp(lastHandPos - root);
  // Fly and Return run before PlaceHand and may clear their flags, so PlaceHand acts on the new
  // state.
  PlaceHand(isGoing ? Fly() : isBacking ? Return() : lastHandPos, /*dontCheckTrigger=*/false);
  // Read back from the hand, because a catch during the sweep may have moved it.
  lastHandPos = hand->GetTransform().Position();
  line->positions = {lastHandPos, (lastHandPos + root) / 2.0f, root};
  line->OwnMaterial().mainTextureScale = {tillingRate * len, 1};
  UpdateShadow(/*force=*/false);
}

void DevilHand::PlaceHand(Vec3 position, bool dontCheckTrigger) {
  const Vec2 from = colCenter ? colCenter->Position2D() : Vec2(0);
  hand->GetTransform().SetPosition(position);
  if (isGoing && !dontCheckTrigger && colCenter) {
    // Covers the whole path of the catch point in this step. At speed 100, a frame of 0.02 seconds
    // moves 2 units, which could otherwise skip over a role.
    const Vec2 sweep = colCenter->Position2D() - from;
    const LayerMask layers = Layers::Mask({team == Team::Enemy ? "PlayerTrigger" : "EnemyTrigger", "Wall"});
    if (const auto hit = Physics::CircleCast(from, colRadius, sweep, Length(sweep), layers)) {
      CheckOnCatch(nullptr, FindEntityInParent<BattleEntity>(hit->collider), /*force=*/true);
    }
  }
  if (isBacking && target) target->SetPosition(colCenter ? colCenter->Position2D() : Vec2(position));
}

void DevilHand::UpdateShadow(bool force) {
  if (!lineShadow) return;
  const Quat rotation = GetTransform().Rotation();
  if (glm::dot(rotation, _updateShadowLastRotation) > kSameRotation && !force) return;
  _updateShadowLastRotation = rotation;
  currentShadowOffset = Vec3(0, -1, 0) * lineOffset;
  lineShadow->positions = line->positions;
  for (Vec3& point : lineShadow->positions) point += currentShadowOffset;
  lineShadow->OwnMaterial().mainTextureScale = line->SharedMaterial().mainTextureScale;
}

}  // namespace game
