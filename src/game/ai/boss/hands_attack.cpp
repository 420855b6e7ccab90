// The hands attack: the boss throws its chained hands ahead, they grab the floor, and it hauls itself after
// them until it arrives, slides to a stop, or hits a wall and is stunned. Also the shadows of its arm chains.

#include "engine/particles/particle_system.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "game/ai/boss/ai_commander_boss.h"
#include "game/ai/commander/ai_context.h"
#include "game/combat/attack_setting.h"
#include "game/data/data_manager.h"
#include "game/data/settings/game_setting.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/types/effect_id.h"
#include "game/fx/audio/audio_manager.h"
#include "game/fx/beams/bones_chain.h"
#include "game/fx/skill_effect_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

// Drives the attack as a state machine held in bossAttackStatus: GotoBossAttackState does a
// state's entry work once, and UpdateBossAttackState advances it every frame. ThrowHands measures
// the reach and writes the distances, times and target into the shared hands record, which the
// later steps read, so it has to run first. The hands' animation track stays paused and is placed
// by hand, so its pose follows the computed distance. The slide and the wall hit both end in
// StopDash, which undoes what the throw switched on.
constexpr float kMinReach = 10;
constexpr float kReachCastRadius = 0.1f;
constexpr float kGrabHoldTime = 0.3f;
constexpr float kFloorEffectWarmUp = 0.1f;
constexpr float kDrawBackStartShare = 0.75f;
constexpr float kStopSpeedFirstPhase = 1;
constexpr float kStopSpeed = 3;
constexpr std::string_view kHandsPause = "BossHandsOut";

// Relies on the enumeration order: any value declared between Boss1HandsForward and
// Boss1HandsRelease counts as a hands state, and EndBossAIStates then releases the hands for it.
bool IsHandsState(BossAttackState state) {
  return state >= BossAttackState::Boss1HandsForward && state <= BossAttackState::Boss1HandsRelease;
}

}  // namespace

// The status is stored before the entry work runs, so whatever that work calls already sees the
// new state. ThrowHands uses role without a check, so Boss1HandsForward needs a role.
void AiCommanderBoss::GotoBossAttackState(BossAttackState toState) {
  bossAttackStatus = toState;
  switch (toState) {
    case BossAttackState::Boss1HandsForward: ThrowHands(); break;
    case BossAttackState::Boss1HandsGrab: GrabFloor(); break;
    case BossAttackState::Boss1HandsBack: StartDrawBack(); break;
    case BossAttackState::Boss1HandsRelease:
      HandsAnimationRelease(false);
      // The haul's last speed carries over as the start of the slide. The direction comes from the
      // fixed start and target points, so it holds even if the boss has passed the target.
      if (role)
        role->SetTargetVelocity(DrawBackDirection() * hands.drawBackSpeed, DragType::Slide, AccType::Replace);
      break;
    case BossAttackState::Boss1HandsEnding:
      if (sprite) sprite->PauseAnimation(kHandsPause, 0);
      break;
    case BossAttackState::None: break;
  }
}

void AiCommanderBoss::UpdateBossAttackState() {
  if (!role) return;
  const float now = ai::LevelTime();
  const float frameTime = Clock::DeltaTime();
  switch (bossAttackStatus) {
    case BossAttackState::Boss1HandsForward:
      // A wall nearer than the hands' offset makes handsOutTime negative. This test then fails at
      // once, and the division below is not reached.
      if (now < hands.handsOutStartTime + hands.handsOutTime) {
        // The share runs from 0 to handsOutTotalPercent, not to 1. With a longest stretch of 20
        // and a throw of 10 the total is 0.5, so halfway through the time the share is 0.25 and
        // the hands are 5 out.
        hands.handsOutPercent =
            hands.handsOutTotalPercent * (now - hands.handsOutStartTime) / hands.handsOutTime;
        StretchHandsTo(hands.HandsOutMaxDis * hands.handsOutPercent);
      } else {
        GotoBossAttackState(BossAttackState::Boss1HandsGrab);
      }
      break;
    case BossAttackState::Boss1HandsGrab:
      hands.startDrawBackAfterTime -= frameTime;
      if (hands.startDrawBackAfterTime <= 0) GotoBossAttackState(BossAttackState::Boss1HandsBack);
      break;
    case BossAttackState::Boss1HandsBack:
      // Each frame makes the step planned in the frame before and then plans the next one, which
      // is why StartDrawBack has to plan the first.
      role->MoveTo(role->Position2D() + hands.drawBackNextMovement);
      if (CalcDrawBackNextMovement()) {
        HandsAnimationBackBy(hands.drawBackNextMovement);
      } else {
        GotoBossAttackState(BossAttackState::Boss1HandsRelease);
      }
      break;
    case BossAttackState::Boss1HandsRelease:
    case BossAttackState::Boss1HandsEnding: {
      // Past the initial phase the slide counts as over at speed 3 instead of 1, so the boss
      // returns to idle sooner.
      const float stopSpeed = phase == initPhase ? kStopSpeedFirstPhase : kStopSpeed;
      if (Length(role->GetVelocity()) <= stopSpeed) {
        StopDash();
        GotoAiState(AIState::Idle);
      }
      break;
    }
    case BossAttackState::None: break;
  }
}

// The hands reach for the target, at least ten units ahead, and stop short at the first wall.
void AiCommanderBoss::ThrowHands() {
  RoleEntity& self = *role;
  // The pause is held under the kHandsPause name; HandsAnimationRelease and StopDash must use the
  // same name to lift it.
  if (sprite) sprite->PauseAnimation(kHandsPause, 0);
  self.StopRotate();
  const BattleEntity* target = Target();
  const Vec2 up = self.Up();
  // Without a target, or with one 6 units away, the reach is 10; a target 14 units away gives 14.
  float reach = std::max(target ? Distance(target->Position2D(), Position()) : 0.0f, kMinReach);
  if (const auto hit =
          Physics::CircleCast(Position(), kReachCastRadius, up, reach, QueryFilter(Layers::Mask({"Wall"})))) {
    // A wall may bring the reach below kMinReach.
    reach = hit->distance;
  }
  // The point lies along the boss's facing, not on the target itself, so the turning is stopped
  // first.
  hands.handsOutTarget = Position() + up * reach;
  const float scale = self.LossyScale().x;
  hands.HandsOutMaxDis = HandsOutMaxDisUnscaled * scale;
  hands.HandsOutOffset = HandsOutOffsetUnscaled * scale;
  // The offset is taken off before the cap. With an offset of 2 and a longest stretch of 10, a
  // reach of 7 gives 5 and a reach of 14 gives 10, while handsOutTarget stays at the full reach.
  hands.handsOutDis =
      std::min(Distance(Position(), hands.handsOutTarget) - hands.HandsOutOffset, hands.HandsOutMaxDis);
  hands.handsOutTime = hands.handsOutDis / hands.handsOutSpeed;
  const AttackSetting* setting = currentAttackSetting.get();
  if (setting && !setting->animationsOther.empty() && sprite) {
    const std::string& name = setting->animationsOther.front();
    hands.HandsOutMaxTime = sprite->GetAnimationDuration(name);
    hands.handsOutTrackIndex = self.PlayAnimation(ObjectAnimation::HandsOut, {.name = name});
    // Paused because StretchHandsTo sets this track's time itself.
    sprite->PauseAnimation(kHandsPause, hands.handsOutTrackIndex);
  }
  hands.handsOutTotalPercent = hands.HandsOutMaxDis > 0 ? hands.handsOutDis / hands.HandsOutMaxDis : 0;
  hands.handsOutStartTime = ai::LevelTime();
  ShowArms(true);
  // StopDash takes this flag off again, so an ending of the attack has to pass through it.
  self.AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  AudioManager::PlayRandomSfx(AudioUseType::Boss1Chain, BonePosition("_SfxChainL1"));
  AudioManager::PlayRandomSfx(AudioUseType::Boss1Chain, BonePosition("_SfxChainR1"));
}

// Sets the hands-out track to the pose of hands stretched this far.
void AiCommanderBoss::StretchHandsTo(float distance) {
  if (!sprite || hands.handsOutTrackIndex < 0 || hands.HandsOutMaxDis <= 0) return;
  // Maps distance to time in proportion: a 2 second animation with a longest stretch of 20 stands
  // at 0.5 seconds for a distance of 5.
  sprite->AnimationGotoTime(hands.HandsOutMaxTime * distance / hands.HandsOutMaxDis,
                            hands.handsOutTrackIndex);
}

void AiCommanderBoss::GrabFloor() {
  if (!sprite || !sprite->AnimationGotoEventFrame(AnimationEvent::HandsOut, 1, 0)) return;
  OnFightFeedback(ShakeNotice{ShakeNotice::Kind::L});
  // UpdateBossAttackState counts this down in the grab state before the haul begins.
  hands.startDrawBackAfterTime = kGrabHoldTime;
  AudioManager::PlayRandomSfx(AudioUseType::ExplosionM,
                              (BonePosition("_SfxChainL1") + BonePosition("_SfxChainR1")) / 2.0f);
  ObjectsManager* objects = ObjectsManager::Instance();
  if (!objects) return;
  for (const Ref<Transform>& point : handsEffectPoint) {
    if (point) objects->CreateObject(ResType::PrefabOtherEffect, "Boss1EarthQuake", point->Position());
  }
  for (size_t index = 0; index < handsEffectPoint.size(); ++index) {
    Transform* point = handsEffectPoint[index];
    if (!point) continue;
    // The point's index is part of the prefab name, so the order of handsEffectPoint matters and a
    // further point needs a prefab with the next number.
    RenderObject* made =
        objects->CreateObject(ResType::PrefabOtherEffect, fmt::format("Boss1EarthQuakeFloor{}", index),
                              point->Position(), {.rotation = point->Rotation()});
    if (!made) continue;
    made->GetTransform().SetLocalScale(point->WorldScale());
    if (ParticleSystem* particle = made->Object().GetComponentInChildren<ParticleSystem>()) {
      // Kept so that HandsAnimationRelease can play it when the haul ends.
      hands.boss1FloorEffects.emplace_back(particle);
      particle->Simulate(kFloorEffectWarmUp);
    }
  }
}

void AiCommanderBoss::StartDrawBack() {
  // Start and target are fixed here for the whole haul, so DrawBackDirection does not change as
  // the boss moves.
  hands.darwBackStartPos = Position();
  hands.drawBackTargetPos = hands.handsOutTarget;
  hands.drawBackSpeed = kDrawBackStartShare * hands.drawBackMaxSpeed;
  CalcDrawBackNextMovement();
  HandsAnimationBackBy(hands.drawBackNextMovement);
  AudioManager::PlayRandomSfx(AudioUseType::Boss1Chain, BonePosition("_SfxChainL2"));
  AudioManager::PlayRandomSfx(AudioUseType::Boss1Chain, BonePosition("_SfxChainR2"));
}

// Also raises the speed, so it should run once a frame. False means arrival: the planned step is
// then zero, and drawBackSpeed is kept for the slide.
bool AiCommanderBoss::CalcDrawBackNextMovement() {
  const float frameTime = Clock::DeltaTime();
  if (hands.drawBackSpeed < hands.drawBackMaxSpeed) {
    hands.drawBackSpeed =
        std::min(hands.drawBackSpeed + hands.drawBackAcceleration * frameTime, hands.drawBackMaxSpeed);
  }
  const float step = hands.drawBackSpeed * frameTime;
  // Arrival allows for the hands' offset and one step, so the boss does not overshoot. At speed 20
  // and a frame of 0.02 seconds the step is 0.4, and with an offset of 2 the haul ends once less
  // than 2.4 remains.
  if (Distance(Position(), hands.drawBackTargetPos) < step + hands.HandsOutOffset) {
    hands.drawBackNextMovement = {};
    return false;
  }
  hands.drawBackNextMovement = DrawBackDirection() * step;
  return true;
}

Vec2 AiCommanderBoss::DrawBackDirection() const {
  return Normalized(hands.handsOutTarget - hands.darwBackStartPos);
}

void AiCommanderBoss::HandsAnimationBackBy(Vec2 movement) {
  // The arms shorten by as much as the boss advances, which keeps the hands in place on the floor;
  // the floor of zero stops the pose from running backwards.
  hands.handsOutDis = std::max(0.0f, hands.handsOutDis - Length(movement));
  StretchHandsTo(hands.handsOutDis);
}

// Floor effects of earlier attacks may have ended; they are dropped before the rest play.
void AiCommanderBoss::HandsAnimationRelease(bool isInterrupting) {
  LogInfo("HandsDrawBackEnd ");
  if (role) role->ClearAnimation(ObjectAnimation::HandsOut);
  if (!isInterrupting && sprite && sprite->AnimationGotoEventFrame(AnimationEvent::HandsOut, 2, 0)) {
    sprite->ResumeAnimation(kHandsPause, 0);
  }
  if (hands.handsOutTrackIndex >= 0) ClearHandsOutAnimation();
  ShowArms(false);
  std::erase_if(hands.boss1FloorEffects, [](const Ref<ParticleSystem>& effect) { return !effect; });
  for (const Ref<ParticleSystem>& effect : hands.boss1FloorEffects) effect->Play();
}

void AiCommanderBoss::ClearHandsOutAnimation() {
  if (!sprite || hands.handsOutTrackIndex < 0) return;
  sprite->AnimationGotoTime(0, hands.handsOutTrackIndex);
  sprite->ManuallyUpdate();
}

// Outside the hands states this only resets the status. It lifts neither the pause nor the role
// flag; StopDash does both.
void AiCommanderBoss::EndBossAIStates() {
  if (IsHandsState(bossAttackStatus)) HandsAnimationRelease(true);
  bossAttackStatus = BossAttackState::None;
}

void AiCommanderBoss::StopDash() {
  if (role) {
    role->SetTargetVelocity({}, DragType::Default, AccType::Replace);
    role->RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  }
  if (sprite) sprite->ResumeAnimation(kHandsPause, 0);
  EndBossAIStates();
}

void AiCommanderBoss::ShowArms(bool isShown) {
  for (const Ref<SceneObject>& arm : armsChain) {
    if (arm) arm->SetActive(isShown);
  }
}

Vec2 AiCommanderBoss::BonePosition(const std::string& bone) const {
  SkeletonSprite* skeleton = role ? role->GetSkeletonSprite() : nullptr;
  const Transform* at = skeleton ? skeleton->FindAndCreateBoneTrans(bone) : nullptr;
  // Without a role, skeleton or bone the boss's own position stands in, so sounds still have a
  // place to play.
  return at ? Vec2(at->Position()) : Position();
}

void AiCommanderBoss::OnCollideWithWall(const Contact& collision) {
  // Walls matter here only while a real attack is in a moving part of the dash; other contacts get
  // the ordinary handling.
  if (GetStatus() != AIState::RealAttack || !BossAttackStateExtensions::IsDashMoving(bossAttackStatus) ||
      !role) {
    AiCommander::OnCollideWithWall(collision);
    return;
  }
  const Vec2 point = collision.pointCount > 0 ? collision.points.front() : Position();
  if (ObjectsManager* objects = ObjectsManager::Instance()) {
    objects->CreateObject(ResType::PrefabOtherEffect, "Boss1EarthQuake", ToVec3(point));
  }
  OnFightFeedback(ShakeNotice{ShakeNotice::Kind::L});
  AudioManager::PlayRandomSfx(AudioUseType::ExplosionM, Position());
  // The dash ends before the stun is added, so its velocity, flag and hands are cleared by then.
  StopDash();
  role->ClearAttacker();
  LogInfo("EffectIdBoss1StunOnWall ");
  role->AddEffect(EffectId::Boss1StunOnWall, {.level = 0});
}

// The template's chains are shared between bosses; the shadows are this boss's own, made once even when it
// is set up again.
void AiCommanderBoss::InitAttachmentsShadow() {
  if (!hands.armShadows.empty()) return;
  const GameSetting* setting = DataManager::IsLoaded() ? DataManager::Instance().gameSetting : nullptr;
  // A copy, because the loop appends the shadows to armsChain; walking that vector directly would
  // invalidate the iteration.
  const std::vector<Ref<SceneObject>> arms = armsChain;
  for (const Ref<SceneObject>& arm : arms) {
    if (!arm) continue;
    SceneObject& shadow = Instantiate(*arm, {.parent = arm->GetTransform().Parent()});
    if (BonesChain* chain = shadow.GetComponent<BonesChain>()) chain->isShadow = true;
    if (LineRenderer* line = shadow.GetComponent<LineRenderer>()) {
      Material& own = line->OwnMaterial();
      if (setting) own.SetColor("_Color", setting->roleShadowColor);
      line->sortingLayer = "RoleShadow";
    }
    hands.armShadows.emplace_back(&shadow);
    armsChain.emplace_back(&shadow);  // the arms are switched with their shadows
  }
}

void AiCommanderBoss::UpdateAttachmentsShadow() {
  if (!sprite) return;
  // Read from the sprite at each call, so the shadows follow a changing offset.
  const Vec3 offset{0, -sprite->ShadowOffset(), 0};
  for (const Ref<SceneObject>& shadow : hands.armShadows) {
    if (!shadow) continue;
    if (BonesChain* chain = shadow->GetComponent<BonesChain>()) chain->offset = offset;
  }
}

}  // namespace game
