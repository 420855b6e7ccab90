// Aiming and launching a bullet, steering it, and the limits that end its flight.

#include "engine/animation/animator.h"
#include "engine/animation/frame_animator.h"
#include "game/combat/bullets/bullet_support.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/run_context.h"
#include "game/fx/beams/laser_beam_2d.h"
#include "game/fx/beams/lightning_trail_particle.h"
#include "game/level/objects/hints/skill_hint_entity.h"

namespace game {

using namespace bullets;

namespace {

// With zero angles and a start at (2, 3, 0), the aim point becomes (2, 13, 0).
constexpr float kAimDistance = 10;  // Without a target it aims this far ahead.
constexpr float kDefaultTurnBackSpeed = 360;
constexpr float DistanceToEndFlyBack = 0.5f;
// A fuse beeps at once and then at this interval; the step and the floor would let it quicken.
constexpr float BombBeepInterval = 0.2f;
constexpr float BombBeepIntervalDec = 0.0f;
constexpr float BombBeepIntervalMin = 0.2f;
constexpr float kFastestFuseFps = 60;

// Takes null as well as dead or removed entities, so callers can pass a Target or Caster that was
// never set or has since gone.
bool IsAlive(const BattleEntity* entity) { return entity && !entity->IsDead() && !entity->IsTrash(); }

}  // namespace

// Order matters here: the move comes before the target point is chosen, since the nearest hurt
// position is measured from where the bullet stands, and Aim reads the point that
// ChooseTargetPoint stored.
void BulletEntity::Init(const BulletSetup& setup) {
  fromEffect = nullptr;
  SetTeam(setup.team);
  MoveTo(setup.position);
  Target = setup.target;
  Caster = setup.caster;
  ChooseTargetPoint(setup);
  GoState(BulletState::Ready);
  lastCheckSubBulletTime = -1;
  lastSubBulletIndex = -1;
  Aim(setup);

  // A clone, or a bullet flagged DontHitPrevTargets, starts with its parent's hit memory, so that
  // it counts those entities as already hit at the same times. An entity in both memories takes
  // the parent's time. Nothing is copied when either bullet has no such memory.
  const AttackArea::HitMemory* inherited = setup.fromBullet ? setup.fromBullet->GetLastHitEnemies() : nullptr;
  if (inherited && GetLastHitEnemies() && (setup.isClone || HaveStaticFlag(Flag::DontHitPrevTargets))) {
    for (const auto& [entity, time] : *inherited) (*GetLastHitEnemies())[entity] = time;
  }
  CheckCreateOrDestroyWarning();
}

// A live target wins over a fixed point, and a fixed point over the spot straight ahead. Because a
// zero targetPos means none, the world's origin cannot be given as a fixed point.
void BulletEntity::ChooseTargetPoint(const BulletSetup& setup) {
  BulletStatusData& data = StatusData();
  data.hasTarget = true;
  data.hasHitPosition = false;
  if (Target) {
    data.targetPos = Target->GetNearestHurtPos(Position());
  } else if (Approximately(setup.targetPos, Vec3(0))) {
    data.targetPos = setup.position + FromEuler(setup.angles) * Vec3(0, kAimDistance, 0);
  } else {
    SetTargetPos(setup.targetPos);
  }
}

// Type decides what the setup's angles mean. Normal bullets and rays turn first and then read Up()
// as their direction, so the two agree; a Normal one with DontRotate keeps its angles and
// direction as they were. A Point bullet jumps onto its target, or stays at the start position
// without one.
void BulletEntity::Aim(const BulletSetup& setup) {
  switch (Type()) {
    case BulletType::Normal:
      if (HaveStaticFlag(Flag::DontRotate)) break;
      [[fallthrough]];
    case BulletType::Ray:
      SetEulerAngles(setup.angles);
      StatusData().direction = Up();
      break;
    case BulletType::Point:
      if (Target) MoveTo(StatusData().targetPos);
      break;
    case BulletType::Link: StretchLink(Vec2(setup.position)); break;
    case BulletType::Laser: SetEulerAngles(setup.angles); break;
  }
}

void BulletEntity::Go(bool dontReset) {
  if (IsTrash() || !IsMounted()) return;
  if (ObjectSprite* sprite = GetSpriteController(); sprite && HaveStaticFlag(Flag::HideAtFirst))
    sprite->Object().SetActive(true);
  // Seeds the last step's position with the launch point, so that the first step does not measure
  // a distance from some earlier place.
  lastFixedPosition = Position2D();
  isLastFixedPositionSetted = true;
  UpdateForce();
  // The speed must be settled before Launch, which reads currentSpeed. A template without
  // RandomSpeed uses Speed, and an unset Speed reads as 0, which leaves the body unlaunched.
  StatusData().currentSpeed = HaveProperty(Key::RandomSpeed) ? Random::Range(GetPropertyFloat(Key::MinSpeed),
                                                                             GetPropertyFloat(Key::MaxSpeed))
                                                             : GetPropertyFloat(Key::Speed);
  GoState(BulletState::Fly, dontReset);
  Launch();
  // Loops over a copy, because a sub-bullet's launch may change subBullets while the loop runs.
  for (const Ref<BulletEntity>& sub : std::vector(subBullets)) {
    if (sub) sub->Go();
  }
  // The launch itself, such as a ray's cast, can already have ended this bullet and taken its
  // view; the animation, sound and warning below need one.
  if (!IsMounted()) return;
  StartAttackAnimation();
  if (!IsInHintState && !dontReset) TryPlayAudioAtStart();
  CheckCreateOrDestroyWarning();
  // Comes after Launch, whose velocity target it replaces. CheckSpeed leaves a bullet with a fixed
  // point alone while it flies out, so the point has to be handed to the controller here.
  if (HaveStaticFlag(Flag::Trace) && StatusData().hasFixedTargetPos) {
    speedController->SetSelfTargetPos(Vec2(StatusData().targetPos), DragType::Default);
  }
}

// With dontReset the start position and the flight time carry on, but the tracing passive is
// looked up afresh either way and becomes null without a passive controller.
void BulletEntity::BeginFlight(bool dontReset) {
  if (!dontReset) {
    StatusData().startPosition = Position();
    StatusData().flyTime = 0;
  }
  ObjPassiveController* engine = GetPassiveController();
  tracePassive = engine ? engine->TryTriggerOneEffectByType(EffectTypeNew::BulletTrace) : nullptr;
}

// Rays and lasers return without activating the speed controller, as they do not travel. For the
// others the controller is activated even if the body gets no starting speed, as with
// PlayerControl.
void BulletEntity::Launch() {
  if (Type() != BulletType::Ray && Type() != BulletType::Laser) {
    if (StatusData().currentSpeed > 0 && !HaveStaticFlag(Flag::PlayerControl) && PhysicsBody()) LaunchBody();
    speedController->Active = true;
    return;
  }
  if (LaserBeam2d* laser = View().laser; laser && laser->IsInited()) {
    laser->Enable();
    laser->Update();
  }
  if (Type() == BulletType::Ray) CheckRayCast();
}

// Sets the starting velocity first, then at most one goal to change towards. With Speed 5 and
// MaxSpeed 12 and no other property, it leaves at 5 and heads for 12. A random speed is kept as
// drawn, without that last approach.
void BulletEntity::LaunchBody() {
  const float speed = StatusData().currentSpeed;
  const auto approach = [this](float goal) {
    speedController->SetSelfTargetVelocity(Up() * goal, DragType::Default, AccType::Default);
  };
  speedController->SetInitialSpeed(Up() * speed);
  SetVelocity(Up() * speed);
  if (HaveStaticFlag(Flag::FlyBack) && HaveProperty(Key::FlyBackSpeed)) {
    approach(GetPropertyFloat(Key::FlyBackSpeed));
  } else if (Target && HaveProperty(Key::StopAtTarget)) {
    speedController->SetSpeedToReachTarget(Target->Position(), /*time=*/0);
  } else if (!HaveProperty(Key::RandomSpeed) && GetMaxMoveSpeed() > speed) {
    approach(GetMaxMoveSpeed());
  }
}

void BulletEntity::BeginFlyingBack() {
  if (HaveProperty(Key::FlyBackSpeed) || HaveProperty(Key::FlyBackTurnImmediate)) {
    StatusData().direction = -GetDirection();
    SetVelocity(GetDirection() * GetPropertyFloat(Key::Speed));
  }
  // The way back gets the whole LimitTime again; a flight that turned because its time ran out
  // would otherwise be over the limit at once.
  StatusData().flyTime = 0;
}

// Drops the entity target, so a fixed point and a followed target do not compete.
void BulletEntity::SetTargetPos(Vec3 point) {
  Target = nullptr;
  StatusData().targetPos = point;
  StatusData().hasFixedTargetPos = true;
}

// Turns the bullet and records the direction but leaves its velocity alone; SetSpeed applies the
// new direction to the motion.
void BulletEntity::SetDirection(Vec2 direction) {
  StatusData().direction = direction;
  SetAngle(BearingOf(direction));
}

void BulletEntity::SetVelocity(Vec2 velocity) {
  speedController->SetSelfTargetVelocity(velocity, DragType::Default, AccType::Replace);
}

// Leaves an extension given by SetTempFlyDis in place.
void BulletEntity::ResetLimitsToAttack() { StatusData().passedDistance = StatusData().flyTime = 0; }

bool BulletEntity::CanTrace() const { return tracePassive || HaveStaticFlag(Flag::Trace); }

bool BulletEntity::IsCasterAlive() const { return IsAlive(Caster); }

// The template's own turn speed comes first in any state. Next a returning bullet takes its return
// setting or 360, and otherwise the passive decides; -1 means turning at once.
float BulletEntity::GetTurnSpeed() const {
  if (const auto own = TryGetPropertyFloat(Key::TraceTurnSpeed)) return *own;
  if (State == BulletState::FlyBack)
    return TryGetPropertyFloat(Key::TraceBackTurnSpeed).value_or(kDefaultTurnBackSpeed);
  return tracePassive ? tracePassive->GetFloat(EffectParameter::OptionValue1) : -1;
}

// Speed 6 with MaxSpeed unset gives max(6, 0) = 6, and a passive with a ratio of 1.5 makes it 9.
// The HasParam test keeps a passive without a ratio from altering the speed.
float BulletEntity::GetMaxMoveSpeed() const {
  const float speed = std::max(GetPropertyFloat(Key::Speed), GetPropertyFloat(Key::MaxSpeed));
  const bool isScaled = tracePassive && tracePassive->HasParam(EffectParameter::EffectRatio);
  return isScaled ? speed * tracePassive->GetFloat(EffectParameter::EffectRatio) : speed;
}

void BulletEntity::Steer() {
  switch (State) {
    case BulletState::Fly:
      CheckTarget();
      // CheckTarget may have begun the bullet's end, so the state is read again before steering.
      if (State == BulletState::Fly) CheckSpeed();
      // Distance adds up in the Fly state alone, along the path really flown and not as a straight
      // line from the start.
      StatusData().passedDistance += Distance(LastPosition(), Position2D());
      break;
    case BulletState::FollowCaster:
      CheckSpeed();
      LinkToCaster();
      break;
    case BulletState::FlyBack:
      // Must precede CheckSpeed, which steers towards Target.
      if (Caster) Target = Caster;
      CheckSpeed();
      CheckFlyBack();
      break;
    case BulletState::FlyBackEnding: StayWithCaster(); break;
    default: break;
  }
}

// A living target is kept even if a nearer one turns up; a search runs once it is null, dead or
// removed. A broken bullet does not look for another.
void BulletEntity::CheckTarget() {
  if (!CanTrace()) return;
  if (StatusData().hasFixedTargetPos) {
    if (speedController->HasReachTarget() && HaveProperty(Key::DestroyAtTraceTarget)) DestroyBullet();
  } else if (!IsAlive(Target) && !IsBroken) {
    Target = FindTargetToTrace();
  }
}

// Enemy bullets seek the hero, and teams other than Enemy and Player keep what they have. For the
// player's side the caster's callback has the last word, even when it answers null.
BattleEntity* BulletEntity::FindTargetToTrace() {
  if (team == Team::Enemy) {
    const RunContext* run = RunContext::Current();
    return run ? run->HeroEntity() : nullptr;
  }
  if (team != Team::Player) return Target;
  const float range = tracePassive ? tracePassive->GetFloat(EffectParameter::OptionValue1)
                                   : GetPropertyFloat(Key::TraceRange);
  const bool nearest = tracePassive ? tracePassive->data->target == EffectTargetType::NearestEnemy
                                    : HaveProperty(Key::TraceNearest);
  if (OnFindTargetToTrace) return OnFindTargetToTrace(*this, range, nearest);

  const std::vector<BattleEntity*> enemies = effects::EnemiesNear(*this, Position(), range);
  // The minimum below is undefined for an empty list, so this return has to come first.
  if (enemies.empty()) return nullptr;
  if (!nearest) return CommonFunctions::RandomElement(enemies);
  return std::ranges::min(
      enemies, {}, [this](const BattleEntity* enemy) { return Distance(Position2D(), enemy->Position2D()); });
}

// The cases are ordered: following the caster, then a fixed point, then a live pursuit, whose
// point is refreshed at each call because the target moves.
void BulletEntity::CheckSpeed() {
  if (State == BulletState::FollowCaster && Caster && Caster->IsMounted()) {
    speedController->SetFollowTarget(Caster->mountedTransform, GetPropertyFloat(Key::FollowCasterDis),
                                     GetPropertyFloat(Key::FollowCasterRotate));
  } else if (StatusData().hasFixedTargetPos && State != BulletState::FlyBack) {
    // The spot it was thrown at is where it goes out to; coming back it seeks the thrower, wherever they
    // went.
    return;
  } else if (Target && (CanTrace() || State == BulletState::FlyBack)) {
    StatusData().targetPos = Target->GetNearestHurtPos(Position());
    speedController->SetSelfTargetPos(Vec2(StatusData().targetPos), DragType::Default);
  } else if (speedController->selfTargetMode == SetSpeedTargetMode::Pos) {
    // Its target is lost, so it flies on straight.
    speedController->SetSelfTargetVelocity(speedController->Direction() * GetMaxMoveSpeed(),
                                           DragType::Default, AccType::Default);
  }
}

void BulletEntity::CheckFlyLimit() {
  BulletStatusData& data = StatusData();
  // A temporary limit can extend the template's but not shorten it: 8 with 12 gives 12, 8 with 5
  // gives 8. Without either, the maximum is 0 and distance sets no limit.
  const float limitDistance = std::max(GetPropertyFloat(Key::LimitDistance), tempFlyDistanceLimit);
  bool reached = limitDistance > 0 && data.passedDistance > limitDistance;
  if (reached) tempFlyDistanceLimit = -1;
  // Flight time advances here and only for templates with a LimitTime; for the rest flyTime does
  // not grow in this function.
  if (const float limitTime = GetPropertyFloat(Key::LimitTime); limitTime > 0) {
    data.flyTime += Clock::DeltaTime();
    if (HaveStaticFlag(Flag::SpeedUpAnimator) && data.flyTime < limitTime) BurnFuse(limitTime);
    reached = reached || data.flyTime >= limitTime;
  }
  if (!reached && !(HaveProperty(Key::FlyBackSpeed) && speedController->HasReachTarget())) return;

  // The limit turns or stops a bullet only on its way out; in any other state it ends it. Of
  // several settings LimitToStop comes first, then FlyBack, then FollowCaster.
  if (State != BulletState::Fly) return DestroyBullet();
  if (HaveProperty(Key::LimitToStop)) return speedController->StopMove(/*isSelfOnly=*/true, /*force=*/true);
  if (HaveStaticFlag(Flag::FlyBack)) return GoState(BulletState::FlyBack);
  if (HaveStaticFlag(Flag::FollowCaster)) return GoState(BulletState::FollowCaster);
  DestroyBullet();
}

// Needs flyTime below limitTime, which the caller checks, or the division fails. With a limit of 3
// and 2 flown, haste is 3 / 1 = 3, so 12 fps becomes 36; at 2.5 flown it is 6, and 72 is cut to
// 60. The animator and the hint take the haste uncapped.
void BulletEntity::BurnFuse(float limitTime) {
  const float haste = std::max(limitTime / (limitTime - StatusData().flyTime), 1.0f);
  if (auto* frames = GetViewComponentInChildren<FrameAnimator>())
    frames->clipFps = std::min(haste * initFps, kFastestFuseFps);
  if (auto* animator = GetViewComponentInChildren<Animator>()) animator->speed = haste;
  if (skillHint) skillHint->SetAnimatorSpeed(haste);
  if (HaveStaticFlag(Flag::Bomb) && team == Team::Enemy) BeepBomb();
}

void BulletEntity::BeepBomb() {
  nextBombBeep += Clock::DeltaTime();
  // The interval starts at -1, so the first call passes at once.
  if (nextBombBeepInterval > nextBombBeep) return;
  // The first beep finds no interval yet.
  nextBombBeepInterval =
      nextBombBeepInterval < 0 ? BombBeepInterval : nextBombBeepInterval - BombBeepIntervalDec;
  if (nextBombBeepInterval < BombBeepIntervalMin) nextBombBeepInterval = BombBeepIntervalMin;
  AudioManager::PlayRandomSfx(
      nextBombBeepIndex == 1 ? AudioUseType::EnemyBombAlarmB : AudioUseType::EnemyBombAlarmA,
      *mountedTransform);
  // Any time beyond the interval is dropped, so beeps fall on frames: with frames of 0.15 seconds
  // they come 0.3 apart, not 0.2.
  nextBombBeep = 0;
  nextBombBeepIndex = (nextBombBeepIndex + 1) % 2;
}

void BulletEntity::CheckFlyBack() {
  if (!IsCasterAlive()) return GoState(BulletState::FlyBackEnding);
  if (Distance(Position2D(), Caster->Position2D()) >= DistanceToEndFlyBack) return;
  GoState(BulletState::FlyBackEnding);
  speedController->StopMove(/*isSelfOnly=*/true, /*force=*/false);
}

void BulletEntity::StayWithCaster() {
  if (IsCasterAlive()) return MoveTo(Caster->Position());
  speedController->SetSelfTargetVelocity(GetDirection() * GetMaxMoveSpeed(), DragType::Default,
                                         AccType::Default);
}

void BulletEntity::LinkToCaster() {
  // The cast of lightning is drawn anew between the two current positions at each call; without an
  // effect part, a caster or that component nothing happens.
  auto* lightning = effectPart && Caster ? effectPart->GetViewComponent<LightningTrailParticle>() : nullptr;
  if (lightning) lightning->Init(Caster->Position2D(), Position2D());
}

}  // namespace game
