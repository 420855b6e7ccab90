// How an AI follows its role's animations: the events that time its attacks and moves, the ends that close
// its states, the special change-attack layers, the rapier's dash, and how it plays animations.

#include <charconv>

#include "engine/animation/keyframes.h"
#include "engine/physics/physics.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/ai/core/ai_graph.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/foundation/coop/messages.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/types/effect_id.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// HookBack events give their length in frames at this rate; an intValue of 15 becomes 0.5 seconds.
constexpr float kHookFramesPerSecond = 30;
// Speed set by BeginSpecialLayer while a special layer plays; EndSpecialLayer puts it back to 1
// after the last one.
constexpr float kSpecialLayerBaseSpeed = 0.5f;

// The index after the event's name, as in "Cast_1"; -1 without one, 0 when it is no number.
int EventIndex(const AnimationEventInfo& event) {
  if (event.eventNameStrs.size() < 2) return -1;
  const std::string_view word = event.eventNameStrs[1];
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Only the error is checked, not where parsing stopped: "2b" gives 2, while an empty word or an
  // overflowing number gives 0. A minus sign is accepted, so "-1" gives the same result as a
  // missing index.
  return error == std::errc() ? value : 0;
}

// Maps the intValue of a move event to its drag. Kinds 4 and 5 are also the instant hops in
// OnAnimationEventMove; 0, 3 and unknown numbers take the default drag.
DragType DragOfMove(int kind) {
  switch (kind) {
    case 1:
    case 4:
    case 5: return DragType::Slide;
    case 2: return DragType::NoDrag;
    default: return DragType::Default;
  }
}

}  // namespace

void AiCommander::OnEffectRemoving(EffectStatus* /*effect*/) {}

// The meaning of the two values depends on the event: a speed or distance and a move kind for
// moves, a frame count for HookBack, a switch for Invincible, a strength or time for fades. Event
// types without a case are ignored.
void AiCommander::OnAnimationEvent(const AnimationEventInfo& event) {
  const float floatValue = event.eventData.floatValue;
  const int intValue = event.eventData.intValue;
  switch (event.eventType) {
    case AnimationEvent::Attack:
      // From this moment the swing runs at the basic attack speed; TryContinueCombo starts a combo
      // step with the start speed instead.
      if (sprite) sprite->ChangeAnimationSpeed(0, GetAttackAnimationBasicSpeed());
      PlayAttackSfx(AnimationEvent::Attack);
      OnAnimationEventMove(floatValue, intValue);
      OnAttackLanding();
      break;
    case AnimationEvent::Move:
      OnAnimationEventMove(floatValue, intValue);
      OnAttackLanding();
      break;
    case AnimationEvent::ReadyShoot:
      if (role) role->CompleteRotate();
      CreateReadyBullets();
      break;
    case AnimationEvent::Shoot:
      isAttackOut = true;
      if (sprite) sprite->ChangeAnimationSpeed(0, GetAttackAnimationBasicSpeed());
      CheckCreateOrDestroyWarning();
      OnAnimationEventShoot(-1);
      break;
    case AnimationEvent::FindTargetPos:
      if (currentAttackSetting) ForceFindTargetPos(*currentAttackSetting, /*isOnEvent=*/true);
      break;
    case AnimationEvent::Cast: {
      isAttackOut = true;
      if (sprite) sprite->ChangeAnimationSpeed(0, GetAttackAnimationBasicSpeed());
      CheckCreateOrDestroyWarning();
      const AttackSetting* setting = currentAttackSetting.get();
      // Combo and shooting attacks fire by index, so "Cast_1" shoots with 1 and a bare "Cast" with
      // -1, the same value the Shoot event passes. Other attacks go through OnAnimationEventCast.
      if (setting && (setting->subType == SubAttackType::Combo || setting->type == AttackType::Shoot)) {
        OnAnimationEventShoot(EventIndex(event));
      } else {
        OnAnimationEventCast();
      }
      break;
    }
    case AnimationEvent::CastEnd: DestroyHoldingBullets(); break;
    case AnimationEvent::EndMove:
      // Clears the mark that OnAnimationEventMove sets when a dash begins, even if there is no
      // role left to stop.
      aiStatusData->dashStarted = false;
      if (role) role->StopMove();
      break;
    case AnimationEvent::Face: OnAnimationEventFace(); break;
    case AnimationEvent::HookBack:
      OnAnimationEventChainBack(static_cast<float>(intValue) / kHookFramesPerSecond);
      break;
    case AnimationEvent::Rotate: isSkillRotating = true; break;
    case AnimationEvent::RotateEnd: isSkillRotating = false; break;
    case AnimationEvent::RotateDisable: aiStatusData->rotateEnable = false; break;
    case AnimationEvent::RotateEnable: aiStatusData->rotateEnable = true; break;
    case AnimationEvent::WalkJump:
    case AnimationEvent::WalkJumpLand: {
      // Both events count only while walking to the target; in another state they change neither
      // the role nor isWalkJumping.
      if (GetStatus() != AIState::WalkToTarget || !role) break;
      const bool jumps = event.eventType == AnimationEvent::WalkJump;
      jumps ? role->WalkJump() : role->WalkJumpLand();
      aiStatusData->isWalkJumping = jumps;
      break;
    }
    case AnimationEvent::Sprint: OnAnimationEventSprint(); break;
    case AnimationEvent::SlowDown:
      if (role) role->SlowDown();
      break;
    case AnimationEvent::FaceEnd:
      if (role) role->StopRotate();
      break;
    case AnimationEvent::AttackLostTarget: aiStatusData->isCurrentAttackLostTarget = true; break;
    case AnimationEvent::SpecialBegin:
      // A bare event must be dropped here, because EventIndex would return -1 for it and
      // TryBeginSpecialChangeAttack takes -1 to mean all begun layers.
      if (event.eventNameStrs.size() >= 2) TryBeginSpecialChangeAttack(EventIndex(event));
      break;
    case AnimationEvent::SpecialEnd:
      if (event.eventNameStrs.size() >= 2) TryEndSpecialChangeAttack(EventIndex(event));
      break;
    case AnimationEvent::EndAttack:
    case AnimationEvent::AttackNextHeavy: TryContinueCombo(event.eventType); break;
    case AnimationEvent::AttackWarning:
      CheckCreateOrDestroyWarning(/*forceCreate=*/true);
      isCreatedWarningByEvent = true;
      break;
    // Side steps turn the facing by 90 degrees and, unlike Move, do not call OnAttackLanding.
    case AnimationEvent::MoveLeft: OnAnimationEventMove(floatValue, intValue, 90); break;
    case AnimationEvent::MoveRight: OnAnimationEventMove(floatValue, intValue, -90); break;
    case AnimationEvent::Flash: OnAnimationEventFlash(); break;
    case AnimationEvent::FadeIn:
      // The renderer is shown before the effect is added, so a hidden role has something to fade
      // in. floatValue is the effect's power here but its time in FadeInStrong.
      Show(ShowPart::Renderer);
      if (role) role->AddEffect(EffectId::FadeIn, {.level = 1, .power = floatValue});
      break;
    case AnimationEvent::FadeOut:
      if (role) role->AddEffect(EffectId::FadeOut, {.level = 1, .power = floatValue});
      break;
    case AnimationEvent::FadeInStrong:
      Show(ShowPart::Renderer);
      if (role) role->AddEffect(EffectId::FadeInStrong, {.level = 0, .timeOverride = floatValue});
      break;
    case AnimationEvent::Transparent:
      if (sprite) sprite->FadeOut(0, /*isStrong=*/false, /*isRealTime=*/false);
      break;
    case AnimationEvent::AttackSfx: PlayAttackSfx(AnimationEvent::AttackSfx); break;
    case AnimationEvent::Invincible: OnAnimationEventInvincible(intValue > 0); break;
    case AnimationEvent::AttackSfxRepeat:
      PlayAttackSfxRepeat(AnimationEvent::AttackSfxRepeat, floatValue);
      break;
    default: break;
  }
}

// Does nothing outside an attack, so a Move event in another state only moves the role.
// isAttackOut is raised before the warning is checked, the same order as in Shoot and Cast.
void AiCommander::OnAttackLanding() {
  if (!IsAttacking()) return;
  isAttackOut = true;
  CheckCreateOrDestroyWarning();
}

// A step of the role timed by its animation: a push, a dash or an instant hop, along its facing.
void AiCommander::OnAnimationEventMove(float floatValue, int intValue, float moveAngle) {
  if (!role) return;
  RoleEntity& self = *role;
  const AIState state = GetStatus();
  const bool backing = state == AIState::MoveBack;
  const bool attacking = IsAttacking();
  if (backing) self.AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  const AiSetting* stateSetting = aiStatusData->currentAiSetting.get();
  float speed = 0;
  // A non-zero floatValue is itself the speed for kinds below 4. For higher kinds it is a hop
  // distance, and only a roll adds a speed, taken from its state's setting. Zero means the speed
  // comes from the current attack or state.
  if (floatValue != 0) {
    if (intValue < 4) {
      speed = floatValue;
    } else if (state == AIState::Roll && stateSetting) {
      speed = stateSetting->speed;
    }
  } else if (attacking) {
    speed = currentAttackSetting ? currentAttackSetting->speed : 0;
  } else {
    speed = stateSetting ? stateSetting->speed : 0;
  }
  const DragType drag = DragOfMove(intValue);
  // Kind 4 is a pure hop: it never goes on to set a velocity. Kind 5 can do both, hopping first
  // and then sliding at the roll's speed.
  if (intValue == 4) speed = 0;
  Vec2 direction = Rotated(self.Up(), moveAngle);
  float distance = floatValue;
  if (backing) {
    direction = -direction;
  } else if (floatValue < 0) {
    direction = -direction;
    distance = -floatValue;
  }
  // The distance must be positive by now. A hop of -2 outside MoveBack was flipped above and goes
  // 2 backwards; in MoveBack a hop of 2 goes backwards too, while a negative one is skipped.
  if ((intValue == 4 || intValue == 5) && distance > 0) self.MoveInstant(direction * distance);
  if (speed == 0) return;
  // Outside attacks the velocity is set directly and the dash always counts as started. An attack
  // leaves both the move and that answer to CheckAttackMove.
  if (backing || !attacking) {
    self.SetTargetVelocity(direction * speed, drag, AccType::Replace);
    aiStatusData->dashStarted = true;
    return;
  }
  // Roles that may not rotate, or that have a TurnToTarget setting of their own, keep their
  // facing; others finish turning to the target before the attack carries them forward.
  const bool fixedFacing =
      (enemy && enemy->HaveStaticFlag(ObjectStaticFlag::NoRotate)) || HaveAiSetting(AIState::TurnToTarget);
  if (!fixedFacing && Target()) self.CompleteRotate();
  if (currentAttackSetting && currentAttackSetting->isIgnoreRoleBlock) {
    self.AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  }
  aiStatusData->dashStarted = CheckAttackMove(/*isOnEvent=*/true, speed, drag);
}

void AiCommander::OnAnimationEventFace() {
  BattleEntity* target = Target();
  if (!target) return;
  FaceToTarget(target);
  // The role has just turned, so the warning is forced to follow the new facing.
  CheckCreateOrDestroyWarning(/*forceCreate=*/true);
}

void AiCommander::OnAnimationEventInvincible(bool enable) {
  if (!role) return;
  enable ? role->AddDynamicFlag(ObjectDynamicFlag::InvinciblePass)
         : role->RemoveDynamicFlag(ObjectDynamicFlag::InvinciblePass);
}

// Leaps to the far side of the target, unless a wall stands in the way.
void AiCommander::OnAnimationEventSprint() {
  BattleEntity* target = Target();
  const AttackSetting* setting = currentAttackSetting.get();
  if (!target || !setting || !role) return;
  const float reach = setting->rangeFindTarget;
  // Measured from the target along its own facing, with half of both sizes added in the same
  // direction. With sizes 1 and 1, a range of 2 gives 3 and a range of -2 gives -3, which is
  // behind the target.
  const float offset = reach + Sign(reach) * (target->Size() + role->Size()) / 2;
  const Vec2 from = target->Position2D();
  const Vec2 destination = from + target->Up() * offset;
  static const LayerMask kWalls = Layers::Mask({"Wall"});
  // The sweep starts at the target, not at this role, so a wall between the two does not stop the
  // leap. A wall between the target and the landing point cancels it and sends the AI to Idle.
  if (Physics::CircleCast(from, role->Size(), destination - from, Distance(from, destination), kWalls)) {
    return GotoAiState(AIState::Idle);
  }
  role->SetPosition(destination);
  FaceToTarget(target, /*immediately=*/true);
}

void AiCommander::OnAnimationEventFlash() {
  const AttackSetting* setting = currentAttackSetting.get();
  if (GetStatus() != AIState::RealAttack || !setting || setting->subType != SubAttackType::UltraSkill) return;
  if (ObjectsManager* objects = ObjectsManager::Instance()) {
    objects->CreateObject(ResType::PrefabSkillEffect, "ChargeFlashBossUltra", role->Position());
  }
  // Kept as time within the current state, so it can be compared only with aiStatePassTime, not
  // with LevelTime. The animation is then paused at this frame, whether or not the flash object
  // could be created.
  ultraSkillFlashStartTime = aiStatusData->aiStatePassTime;
  if (sprite) sprite->PauseAnimation({}, 0);
}

void AiCommander::TryContinueCombo(AnimationEvent eventType) {
  const AttackSetting* setting = currentAttackSetting.get();
  if (GetStatus() != AIState::RealAttack || !setting || setting->subType != SubAttackType::Combo ||
      setting->type != AttackType::Attack || !nextCombo) {
    return;
  }
  // EndAttack continues only into a Light step and AttackNextHeavy only into a Wait step. If the
  // next step is of the other type, the event passes and the current animation plays on.
  const WeaponComboType wanted =
      eventType == AnimationEvent::EndAttack ? WeaponComboType::Light : WeaponComboType::Wait;
  if (nextCombo->type == wanted) UseComboAttack(GetAttackAnimationStartSpeed(), /*isContinue=*/true);
}

void AiCommander::OnAnimationEnd(ObjectAnimation animation) {
  const AIState state = GetStatus();
  switch (animation) {
    case ObjectAnimation::Attack: {
      const AttackSetting* setting = currentAttackSetting.get();
      // Only melee combos end their state here, and only while still attacking; the end of an
      // Attack animation in another state sets no condition.
      if ((state == AIState::Attack || state == AIState::RealAttack) && setting &&
          setting->subType == SubAttackType::Combo && setting->type == AttackType::Attack) {
        SetCondition(AICondition::EndOfTime);
      }
      break;
    }
    case ObjectAnimation::Parry:
      // Checked against the state so that a parry animation ending late cannot close whatever
      // state came after it.
      if (state == AIState::DefendParry) SetCondition(AICondition::EndOfTime);
      break;
    case ObjectAnimation::Roll:
    case ObjectAnimation::TransportBegin:
    case ObjectAnimation::TransportEnd:
    case ObjectAnimation::WalkHide: SetCondition(AICondition::EndOfTime); break;
    case ObjectAnimation::Die:
      if (role && role->HaveProperty(ObjectPropertyKey::PrefabDieExplode)) ExplodeOnDeath();
      break;
    case ObjectAnimation::ShiftIn:
      // Arriving ends in Idle, while ShiftOut below hides the whole role and sets no condition.
      // Both ignore an animation that outlived its state.
      if (state == AIState::ShiftIn) GotoAiState(AIState::Idle);
      break;
    case ObjectAnimation::ShiftOut:
      if (state == AIState::ShiftOut) Hide(ShowPart::All);
      break;
    // WalkStart is only a lead-in; its end hands over to the looked-after Walk, which
    // PlayAnimation leaves to the role.
    case ObjectAnimation::WalkStart: PlayAnimation(ObjectAnimation::Walk); break;
    default: break;
  }
}

// A role that explodes on death without an exploding attack just dies.
void AiCommander::ExplodeOnDeath() {
  if (const AttackSettingPtr explode = FindExplodeAttack()) {
    // The bullet is fired only if it could be created. The warning is cleared in every case, so
    // none stays behind after the death.
    if (BulletEntity* bullet = CreateOneBullet(explode)) ShootBullet(bullet, explode.get());
  }
  CheckDestroyWarning();
}

void AiCommander::OnAttackAnimationEnd() {
  SetCondition(AICondition::EndOfAttack);
  CheckAttackEnd();
}

void AiCommander::OnWeaponBackAnimationEnd() {
  LogInfo("OnWeaponBackAnimationEnd  stateMachine.SetValue(AICondition.EndOfTime) ");
  SetCondition(AICondition::EndOfTime);
}

void AiCommander::TryBeginSpecialChangeAttack(int onEventIndex) {
  // With -1, layers already begun are played again and none is newly marked. An index marks its
  // own layer as Begun first; one outside 0 to MaxSpecialUpCount - 1 is ignored.
  if (onEventIndex == -1) {
    for (int layer = 0; layer < MaxSpecialUpCount; ++layer) {
      if (attackSpecialUpStatus[layer] == SpecialLayerState::Begun) BeginSpecialLayer(layer);
    }
  } else if (onEventIndex >= 0 && onEventIndex < MaxSpecialUpCount) {
    attackSpecialUpStatus[onEventIndex] = SpecialLayerState::Begun;
    BeginSpecialLayer(onEventIndex);
  }
}

void AiCommander::TryEndSpecialChangeAttack(int onEventIndex) {
  if (onEventIndex == -1) {
    for (int layer = 0; layer < MaxSpecialUpCount; ++layer) {
      // With -1, layers that never began or have already ended are left alone. An explicit index
      // below is ended whatever its status, which EndSpecialLayer allows.
      if (attackSpecialUpStatus[layer] != SpecialLayerState::Begun) continue;
      attackSpecialUpStatus[layer] = SpecialLayerState::Ended;
      EndSpecialLayer(layer);
    }
  } else if (onEventIndex >= 0 && onEventIndex < MaxSpecialUpCount) {
    attackSpecialUpStatus[onEventIndex] = SpecialLayerState::Ended;
    EndSpecialLayer(onEventIndex);
  }
}

void AiCommander::BeginSpecialLayer(int layer) {
  const AttackSetting* setting = currentAttackSetting.get();
  if (!setting || !setting->specialChangeAttack || !role) return;
  // The layer number is appended to the attack's animation name: "Slash" on layer 1 plays
  // "Slash1". The returned track is stored because EndSpecialLayer needs it to clear the
  // animation.
  const std::string name = fmt::format("{}{}", setting->animation, layer);
  attackSpecialUpTrack[layer] = role->PlayAnimation(
      ObjectAnimation::SkillUp, {.loop = AnimationLoop::Loop, .name = name, .speed = 1, .trackAdd = layer});
  if (sprite) sprite->ChangeAnimationSpeed(0, kSpecialLayerBaseSpeed);
}

void AiCommander::EndSpecialLayer(int layer) {
  // A track above 0 means the layer is playing, and -1 marks it as cleared, so ending a layer
  // twice does not clear a track twice.
  if (attackSpecialUpTrack[layer] > 0) {
    if (sprite) sprite->ClearAnimation(attackSpecialUpTrack[layer], 0);
    attackSpecialUpTrack[layer] = -1;
  }
  // The slowdown is shared by the layers. With 0 and 1 playing, ending 0 keeps the speed at 0.5
  // and ending 1 restores it to 1.
  if (std::ranges::none_of(attackSpecialUpTrack, [](int track) { return track > 0; }) && sprite) {
    sprite->ChangeAnimationSpeed(0, 1);
  }
}

// The rapier runs its victim through and comes out beyond it, stopping at a wall that is not too close.
bool AiCommander::TryTriggerRapierSpecialAttack(BattleEntity* hittedTarget) {
  const AttackSetting* setting = currentAttackSetting.get();
  if (!setting || !setting->specialChangeAttack || !currentUsingCombo ||
      currentWeaponType != WeaponType::Rapier || !IsAttacking() || isRapierSpecialTriggerred ||
      !hittedTarget || !role) {
    return false;
  }
  // Set before the wall test, so a dash that a wall prevents also uses up the trigger.
  isRapierSpecialTriggerred = true;
  RoleEntity& self = *role;
  const Vec2 from = Position();
  const Vec2 toTarget = hittedTarget->Position2D() - from;
  // When both stand on the same point there is no direction to normalise; the zero vector makes
  // the victim's position the destination.
  const Vec2 direction = LengthSquared(toTarget) > 0 ? Normalized(toTarget) : Vec2{};
  const float bodies = hittedTarget->Size() + self.Size();
  // With the victim 4 away, sizes adding up to 1 and a range of 2, the dash ends 4 + 1 + 1 = 6
  // from the start.
  Vec2 destination = hittedTarget->Position2D() + direction * (bodies + setting->range / 2);
  static const LayerMask kWalls = Layers::Mask({"Wall"});
  if (auto hit = Physics::CircleCast(from, self.BlockSize(), destination - from, Distance(from, destination),
                                     kWalls)) {
    const Vec2 nearest = hittedTarget->Position2D() + direction * bodies;
    // The role must at least clear the victim's body, 5 away in that example. A wall met at 4.5
    // cancels the dash; one met at 5.5 shortens it to the point of contact.
    if (hit->distance < Distance(from, nearest)) return false;
    destination = hit->centroid;
  }
  self.SetPosition(destination);
  // Forced after the jump so that speed left from the attack's own move does not carry the role
  // past its new place.
  self.StopMove(/*force=*/true);
  FaceToTarget(hittedTarget, /*immediately=*/true);
  if (sprite) sprite->RestartAnimation();
  return true;
}

void AiCommander::PlayAnimation(ObjectAnimation animation, bool sync) {
  // The message carries the animation as its enum number and goes out before the role check, so it
  // is sent even when there is no local role.
  if (sync && multiplayer) {
    multiplayer->DoSomething(MessageMainGame::RoleActionType::PlayAnimation, 0, static_cast<int>(animation),
                             0, 0, 0);
  }
  Show(ShowPart::Renderer);
  if (!role) return;
  // Walking has no single animation to start here; the role chooses it in UpdateWalkAnimationByAI.
  if (animation == ObjectAnimation::Walk) return role->UpdateWalkAnimationByAI();
  role->PlayAnimation(animation, {.speed = 1});
}

void AiCommander::PlayAnimation(ObjectAnimation tryAnimation, ObjectAnimation animation, bool sync) {
  const ObjectAnimation current = sprite ? sprite->CurrentAnimation() : ObjectAnimation::None;
  // tryAnimation is a lead-in, used only if the sprite has it and neither of the two is already
  // playing. With WalkStart and Walk, a standing role gets WalkStart and a walking one stays with
  // Walk. The one chosen is also the one synced.
  const bool canTry =
      sprite && sprite->HaveAnimation(tryAnimation) && current != tryAnimation && current != animation;
  PlayAnimation(canTry ? tryAnimation : animation, sync);
}

}  // namespace game
