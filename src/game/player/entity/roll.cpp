// The dodge: a dash that passes through roles with a window of invincibility, or a blink that stops short of
// walls. Held, it lasts longer; tapped, it ends early and gives back part of its cooldown.
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "game/combat/attack_area.h"
#include "game/combat/attack_detect_trigger.h"
#include "game/coop/multiplayer_role_syncer.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/flow/game.h"
#include "game/input/input_controller.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_skill_run.h"
#include "game/player/player_skill_slots.h"
#include "game/storage/statistics_manager.h"
#include "game/world/entity/render_object.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

using hero::IsZero;
using hero::LevelTime;

constexpr float RollShortTimeRatio = 0.5f;
constexpr float RollShortCdRatio = 0.7f;
constexpr float kDefaultDashDuration = 0.5f;
constexpr float kBlinkClearance = 1.01f;
constexpr int kShortRollEnd = 1;
constexpr int kLongRollEnd = 4;

bool RollHeld() { return Game::Input().GetCmdStayPressing(InputCmd::Roll); }

}  // namespace

// The state of the roll power-up. Once that power-up is lost there is no roll skill.
PlayerEntity::SkillPtr PlayerEntity::GetRollSkill() {
  std::shared_ptr<PowerUpStatus> powerUp;
  for (const std::shared_ptr<PowerUpStatus>& owned : data->powerUps) {
    if (owned && owned->data && owned->data->type == PowerUpType::RollSkill) {
      powerUp = owned;
      break;
    }
  }
  if (powerUp && powerUp == skillSlots->_rollSkillPowerUp) return skillSlots->_rollSkillState;
  if (!powerUp) {
    if (skillSlots->_rollSkillState) skillSlots->skillStateDirty = true;
    skillSlots->_rollSkillState = nullptr;
    skillSlots->_rollSkillPowerUp = nullptr;
    return nullptr;
  }
  skillSlots->skillStateDirty = true;
  skillSlots->_rollSkillPowerUp = powerUp;
  skillSlots->_rollSkillState = GetSkillState(DataManager::Instance().GetSkill(powerUp->data->dataId),
                                              powerUp->level, 0, AttackActionType::Roll);
  return skillSlots->_rollSkillState;
}

bool PlayerEntity::HaveExtraInvincible() const {
  return Effects().HaveEffect(EffectTypeNew::SpecialExtraInvincible);
}

void PlayerEntity::Roll(bool interupt) {
  const Vec2 direction = IsZero(controllMoveDirection) ? Up() : controllMoveDirection;
  RollProcess(direction, usingSkillState, interupt);
  StatisticsManager::Instance().CommonRecord(RecordItem::PlayerRollBeforeHurt);
}

void PlayerEntity::RollProcess(Vec2 direction, SkillPtr skillState, bool interupt) {
  if (!skillState || !skillState->Data()) return;
  const SkillDataNew& skill = *skillState->Data();
  dodge->usingRollSkill = skillState->Data();
  dodge->usingRollSkillState = skillState;
  stateLeftTime = skillState->GetFloat(SkillParameter::DurationDash);
  float speedFactor = 1;
  if (EffectStatus* faster = Effects().FindOneEffectByType(EffectTypeNew::SpecialRollSpeed)) {
    speedFactor = faster->GetFloat(EffectParameter::EffectRatio);
    if (speedFactor != 0) stateLeftTime /= speedFactor;
  }
  if (multiplayer) {
    multiplayer->DoSomething(MessageMainGame::RoleActionType::Roll, interupt ? 1 : 0, 0, 0, direction.x,
                             direction.y);
  }
  FaceDirection(direction, {.immediate = true});
  dodge->isRollBlinking = dodge->isRollAnimationLooping = dodge->currentRollIsShort = dodge->isInRollPreEnd =
      dodge->isInRollPost = false;
  TryRecoverBurnOnRoll();
  if (skill.HasAction(SkillActionFlag::SpecialRoll)) {
    AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
    const float timeLeft = stateLeftTime;
    GotoState(RoleState::Roll, interupt, timeLeft);
    if (!skill.HasParam(SkillParameter::SpecialRollByEvent)) {
      // The stick as it is pushed: a half push dashes at half speed.
      SetTargetVelocity(direction * skillState->GetFloat(SkillParameter::DashSpeed) * speedFactor,
                        DragType::Slide, AccType::Replace);
    }
    PlayerPassiveController& effects = Effects();
    EffectStatus* attack = effects.FindOneEffectByType(EffectTypeNew::SpecialRollAttack);
    EffectStatus* knock = effects.FindOneEffectByType(EffectTypeNew::SpecialRollKnock);
    if (attack || knock) {
      if (!dodge->rollAttackArea) {
        RenderObject* made = ObjectsManager::Instance()->CreateUnmanagedObject(
            {ResType::PrefabOtherEffect, "CircleAttackArea"}, Position());
        if (made) {
          made->Object().GetTransform().SetParent(mountedTransform.Get());
          made->Object().SetLayer(Layers::IndexOf("PlayerAttack"));
          dodge->rollAttackArea = &made->Object().GetOrAddComponent<AttackArea>();
          dodge->rollAttackArea->OnGetDamageType = [self = Ref(this)](AttackArea& area) {
            return self ? self->OnGetWeaponDamageType(area) : DamageType::Melee;
          };
          dodge->rollAttackArea->OnHitCollider = [self = Ref(this)](AttackArea& area, Collider& other) {
            return self ? self->OnAttackAreaHitCollider(area, other) : DamageResult::Pass;
          };
          if (auto* circle = made->Object().GetComponent<CircleCollider>()) circle->SetRadius(Size());
        }
      }
      if (dodge->rollAttackArea) {
        if (auto* circle = dodge->rollAttackArea->Object().GetComponent<CircleCollider>()) {
          circle->SetRadius((attack ? attack : knock)->GetFloat(EffectParameter::Radius));
        }
        StartNewAttackId(AttackActionType::Roll, SkillNumRoll);
        dodge->rollAttackArea->Object().SetActive(true);
      }
    }
  } else if (skill.HasAction(SkillActionFlag::SpecialBlink)) {
    GotoState(RoleState::Roll, interupt);
    stateLeftTime = 0;
    SetTargetVelocity(Vec2(0), DragType::Default, AccType::Default);
  }
  if (HaveExtraInvincible() || (skill.HasParam(SkillParameter::TimeInvincibleStart) &&
                                skillState->GetFloat(SkillParameter::TimeInvincibleStart) == 0)) {
    AddRollInvincible();
  }
  canUseWaitCombo = false;
  dodge->lastRollStartTimePoint = LevelTime();
}

// The roll's animation has started: a held roll loops it until the dash time, a tapped one for less.
void PlayerEntity::OnRollAnimationPlayed(float animationDuration) {
  dodge->rollAnimationOriginalTime = animationDuration;
  const float dash = dodge->usingRollSkillState && dodge->usingRollSkill &&
                             dodge->usingRollSkill->HasParam(SkillParameter::DurationDash)
                         ? dodge->usingRollSkillState->GetFloat(SkillParameter::DurationDash)
                         : kDefaultDashDuration;
  dodge->rollAnimationLongAddTime = std::max(0.f, dash - animationDuration);
  dodge->rollAnimationShortAddTime = std::max(0.f, dash * RollShortTimeRatio - animationDuration);
}

void PlayerEntity::MakeRollShort() {
  dodge->currentRollIsShort = true;
  if (dodge->usingRollSkillState)
    dodge->usingRollSkillState->CDForward((1 - RollShortCdRatio) *
                                          dodge->usingRollSkillState->CurrentCDMax());
}

void PlayerEntity::RollTick(float dt, bool timeUp) {
  if (timeUp) {
    CanBeHurt = true;
    if (!CheckActionInState(RoleState::Roll, /*isEnding=*/true)) GotoIdle();
    return;
  }
  if (dodge->isRollBlinking) {
    skillRun->blink.timeLeft -= dt;
    if (usingSkillState) CheckUsingSkill();
    if (skillRun->blink.timeLeft <= 0) {
      EndRollBlinking(nullptr);
      GotoIdle();
    }
    return;
  }
  if (!usingSkill || !usingSkill->HasAction(SkillActionFlag::SpecialRoll) || !usingSkillState) return;
  if (!dodge->isInRollPost) {
    if (dodge->rollAnimationLongAddTime > 0 && dodge->isInRollPreEnd) skillRun->animationLoopPassedTime += dt;
    if (dodge->rollAnimationShortAddTime < dodge->rollAnimationLongAddTime && !dodge->currentRollIsShort &&
        (!dodge->isInRollPreEnd || skillRun->animationLoopPassedTime <= dodge->rollAnimationShortAddTime) &&
        !RollHeld()) {
      MakeRollShort();
    }
    if (dodge->isInRollPreEnd && dodge->rollAnimationLongAddTime > 0) {
      if (skillRun->animationLoopPassedTime >= dodge->rollAnimationLongAddTime) {
        ChangeToRollEnd();
      } else if (skillRun->animationLoopPassedTime >= dodge->rollAnimationShortAddTime &&
                 dodge->currentRollIsShort) {
        GetSpeedController().SetDrag(DragType::Default);
        ChangeToRollEnd();
      }
    }
  }
  const SkillDataNew& skill = *usingSkill;
  if (skill.HasParam(SkillParameter::TimeInvincibleStart) &&
      skill.HasParam(SkillParameter::TimeInvincibleEnd)) {
    if (statePassedTime >= usingSkillState->GetFloat(SkillParameter::TimeInvincibleStart) &&
        !isCurrentStateEnding && !isRollingInvincible) {
      AddRollInvincible();
    }
    if (statePassedTime >= usingSkillState->GetFloat(SkillParameter::TimeInvincibleEnd) &&
        isRollingInvincible) {
      if (!HaveExtraInvincible()) ClearRollInvincible();
      isCurrentStateEnding = true;
    }
  }
}

void PlayerEntity::EndRollWithLevels() {
  if (!RollHeld() && !dodge->currentRollIsShort) MakeRollShort();
  dodge->isInRollPreEnd = false;
  ChangeToRollEndWithLevel(dodge->currentRollIsShort ? kShortRollEnd : kLongRollEnd);
}

void PlayerEntity::ChangeToRollEndWithLevel(int level) {
  dodge->isInRollPreEnd = false;
  dodge->isInRollPost = true;
  PlayAnimation(ObjectAnimation::Skill, {.name = fmt::format("Roll{:02}", level), .noMix = true});
  if (dodge->usingRollSkill && dodge->usingRollSkill->HasParam(SkillParameter::DashSpeed) &&
      dodge->usingRollSkillState) {
    SetTargetVelocity(Up() * dodge->usingRollSkillState->GetFloat(SkillParameter::DashSpeed), DragType::Slide,
                      AccType::Replace);
  }
}

void PlayerEntity::ChangeToRollEnd() {
  dodge->isInRollPreEnd = false;
  dodge->isInRollPost = true;
  PlayAnimation(ObjectAnimation::Skill, {.name = "RollEnd", .noMix = true});
}

void PlayerEntity::RollAttack() {
  isAttackMoved = false;
  ResetWeaponComboSetting();
  PlayAnimation(ObjectAnimation::AttackAfterRoll);
  if (!isAttackMoved) SetTargetVelocity(GetVelocity() * 0.5f, DragType::NoDrag, AccType::Replace);
}

void PlayerEntity::AddRollInvincible() {
  isRollingInvincible = true;
  const bool blinks =
      dodge->usingRollSkill && dodge->usingRollSkill->HasAction(SkillActionFlag::SpecialBlink);
  AddEffect(blinks ? EffectId::PlayerBlinkInvincible : EffectId::PlayerRollInvincible, {.level = 0});
  OnRollMoveOrStartInvincible();
}

void PlayerEntity::ClearRollInvincible() {
  if (isRollingInvincible) {
    isRollingInvincible = false;
    RemoveEffect(EffectId::PlayerRollInvincible);
    RemoveEffect(EffectId::PlayerBlinkInvincible);
  }
  RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
}

void PlayerEntity::OnRollMoveOrStartInvincible() {
  if (dodge->isCurrentPerfectRollDetecting) return;
  dodge->isCurrentPerfectRollDetecting = true;
  if (!Effects().HaveEffectsByTiming(EffectTiming::PerfectRoll)) return;
  if (dodge->perfectRollDetector) dodge->perfectRollDetector->DestroyThis(true);
  dodge->perfectRollDetector =
      CreateEffectObject({ResType::PrefabOtherEffect, "AttackDetectTrigger"}, Position());
  if (!dodge->perfectRollDetector) return;
  if (auto* detector = dodge->perfectRollDetector->GetViewComponentInChildren<AttackDetectTrigger>()) {
    detector->OnContactAttackArea = [self = Ref(this)](AttackDetectTrigger&, AttackArea& area) {
      // Only a roll that has not been hurt since it started counts.
      if (self && self->lastTakeDamageTimePoint < self->dodge->lastRollStartTimePoint)
        self->OnInvokePerfectRoll(&area);
    };
  }
}

void PlayerEntity::OnInvokePerfectRoll(AttackArea* attackArea) {
  Effects().ProcessEffects(EffectTiming::PerfectRoll, {.attackArea = attackArea});
}

void PlayerEntity::OnRollStart() { dodge->isCurrentPerfectRollDetecting = false; }

void PlayerEntity::OnRollEnd() {
  if (dodge->perfectRollDetector) dodge->perfectRollDetector->DestroyThis();
  dodge->perfectRollDetector = nullptr;
}

void PlayerEntity::TryRecoverBurnOnRoll() {
  PlayerPassiveController& effects = Effects();
  if (!effects.HaveEffectTag(EffectTag::Burn)) return;
  for (const Ref<EffectStatus>& burn : effects.FindEffectsByTag(EffectTag::Burn)) {
    if (burn && burn->timeMax > 0) effects.RemoveEffect(burn.Get());
  }
}

// The blink starts where the hero stands now, whatever skill or sprint sets its end.
void PlayerEntity::SetBlinkTarget(Vec2 target) {
  skillRun->blink.from = Position2D();
  skillRun->blink.to = target;
}

void PlayerEntity::BeginRollBlinking(SkillPtr skillState) {
  dodge->isRollBlinking = true;
  if (!skillState) skillState = usingSkillState;
  if (!skillState) {
    CanBeHurt = false;
    return;
  }
  const Vec2 direction = IsZero(controllMoveDirection) ? Up() : Normalized(controllMoveDirection);
  SetBlinkTarget(GetTargetPosOfBlinkMove(direction * skillState->GetFloat(SkillParameter::DashDistance)));
  if (ObjectSprite* sprite = SpriteController()) sprite->PauseAnimation("RollBlinking");
  CreateEffectObject({ResType::PrefabOtherEffect, "BlinkA"}, Position());
  PlayAudio(AudioUseType::BlinkStart);
  skillRun->blink.timeLeft = skillRun->blink.totalTime = skillState->GetFloat(SkillParameter::DurationDash);
  if (skillState->Data() && skillState->Data()->HasParam(SkillParameter::ControlMoveSpeed)) {
    CreateEffectObject({ResType::PrefabOtherEffect, "BlinkMid"}, Position(), mountedTransform.Get());
  }
  CanBeHurt = false;
}

Vec2 PlayerEntity::GetTargetPosOfBlinkMove(Vec2 targetMove) const {
  const Vec2 from = Position2D();
  const float length = Length(targetMove);
  if (const auto hit = Physics::CircleCast(from, kBlinkClearance * BlockSize(), Normalized(targetMove),
                                           length, Layers::Mask({"Wall"}))) {
    return hit->centroid;
  }
  return from + targetMove;
}

// Leaving the roll has already forgotten the skill in use; the roll's own state still says how it moves.
void PlayerEntity::EndRollBlinking(SkillPtr skillState) {
  dodge->isRollBlinking = false;
  if (!skillState) skillState = usingSkill && usingSkillState ? usingSkillState : dodge->usingRollSkillState;
  ObjectSprite* sprite = SpriteController();
  if (sprite) sprite->AnimationGotoEventFrame(AnimationEvent::BlinkEnd);
  const bool steered =
      skillState && skillState->Data() && skillState->Data()->HasParam(SkillParameter::ControlMoveSpeed);
  if (!steered) {
    if (skeletonSprite) skeletonSprite->ManuallyRecordTrail();
    SetPositionSmoothCamera(skillRun->blink.to);
  }
  if (sprite) sprite->ResumeAnimation("RollBlinking");
  CreateEffectObject({ResType::PrefabOtherEffect, "BlinkB"}, Position());
  PlayAudio(AudioUseType::BlinkEnd);
  CanBeHurt = true;
}

void PlayerEntity::BeginBlinkingAsBullet(SkillPtr skillState) {
  EndSelectSkillTarget();
  skillRun->isBlinking = true;
  if (!skillState) skillState = usingSkillState;
  if (!skillState) {
    CanBeHurt = false;
    return;
  }
  const Vec2 from = Position2D();
  const Vec2 offset = currentSkillTargetPos - from;
  const float length = Length(offset);
  Vec2 target = from + offset;
  if (const auto hit =
          Physics::CircleCast(from, Size(), Normalized(offset), length, Layers::Mask({"Wall"}))) {
    target = from + Normalized(offset) * hit->distance;
  }
  SetBlinkTarget(target);
  currentSkillTargetPos = target;
  Hide(ShowPart::Renderer);
  CreateEffectObject({ResType::PrefabOtherEffect, "BlinkA"}, Position());
  skillRun->blink.timeLeft = skillRun->blink.totalTime = skillState->GetFloat(SkillParameter::DurationDash);
  CanBeHurt = false;
}

}  // namespace game
