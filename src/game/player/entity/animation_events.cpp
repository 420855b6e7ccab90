// What each event of a hero's animation means. The animation outlives its state, so a reaction that needs
// the skill in use, the roll skill or the combo step ends where that is missing.
#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_area.h"
#include "game/combat/bullets/bullet.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/role_rows.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/input_controller.h"
#include "game/level/objects/hints/skill_hint_entity.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_pair.h"
#include "game/player/player_skill_run.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/player_shift_controller.h"
#include "game/roles/views/player.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using hero::LevelTime;

constexpr float kEventFps = 30;
constexpr int kSprintTries = 10;
constexpr float kThrowedWeaponShotInterval = 0.2f;
constexpr float kSnapVolume = 1.5f;
constexpr float kTimeStopMaskFade = 0.2f;

// Drag of a dash by the event's integer.
DragType DashDrag(int kind) {
  switch (kind) {
    case 2: return DragType::NoDrag;
    case 3: return DragType::Default;
    default: return DragType::Slide;
  }
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void PlayerEntity::FaceTargetForEvent() {
  if (!(_status == RoleState::Skill && skillRun->isSkillTargetSelected))
    TryFaceToControlOrLockingTarget(/*immediate=*/true);
  attackState->isAttackFaced = true;
}

void PlayerEntity::FaceTargetOncePerAttack() {
  if (!attackState->isAttackFaced) FaceTargetForEvent();
}

AudioUseType PlayerEntity::SwingAudio() const {
  if (currentUsingCombo && currentUsingCombo->audioType != AudioUseType::None)
    return currentUsingCombo->audioType;
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  if (weapon && weapon->attackAudioType != AudioUseType::None) return weapon->attackAudioType;
  return AudioUseType::Attack;
}

// A buffered press may start the next step as soon as an event opens it.
void PlayerEntity::CheckBufferedAction() {
  if (!commander && !IsCopy()) CheckActionInState(_status, false, false, isCurrentAttackEnding);
}

bool PlayerEntity::IsLaterChargeHeld() const {
  if (_status != RoleState::Attack || isChargeReleasing || !currentUsingCombo) return false;
  return !currentUsingCombo->nextLaterChargeCombos.empty() &&
         Game::Input().GetCmdStayPressing(InputCmd::Attack);
}

void PlayerEntity::OnAnimationEvent_Real(const AnimationEventInfo& event) {
  RoleEntity::OnAnimationEvent(event);
  const TimedEvent& value = event.data;
  ObjectSprite* sprite = SpriteController();
  const Transform* swingAt = obj ? obj->swingSfxPos.Get() : nullptr;
  switch (event.type) {
    case AnimationEvent::Goto: {
      const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
      if (_status == RoleState::Attack && weapon && weapon->isLaser && ammo->isLaserEnd) return;
      if (sprite) sprite->AnimationGotoFrame(value.intValue, 0, kEventFps);
      return;
    }
    case AnimationEvent::Attack: {
      FaceTargetOncePerAttack();
      if (_status == RoleState::Attack) PlayAudio(SwingAudio(), 1, swingAt);
      isAttackOut = true;
      if (AttackRecord record = GetCurrentAttackStatus()) {
        for (const SkillPtr& skill : AttackActionStatus::Skills(record->activeSkills)) {
          SkillCastBullet(skill, 0, /*dontConsumeMp=*/true, /*isAttack=*/false, 0);
        }
      }
      if (_status == RoleState::Attack || _status == RoleState::RollAttack) {
        const std::shared_ptr<ItemData> weapon =
            data->Equipping() ? data->Equipping()->CurrentWeapon() : nullptr;
        Effects().ProcessEffects(EffectTiming::AttackAction,
                                 {.target = lockingTarget.Get(), .checkEquip = weapon.get()});
      }
      return;
    }
    case AnimationEvent::Shoot: return OnShootEvent(event);
    case AnimationEvent::Cast: return OnCastEvent(event);
    case AnimationEvent::CastEnd:
      if (_status != RoleState::Skill) return;
      if (usingSkill && usingSkill->HasParam(SkillParameter::CastDefend)) defence->_isSkillDefending = false;
      if (skillRun->skillCastingEffect) DestroyEffect(skillRun->skillCastingEffect.Get());
      return;
    case AnimationEvent::Move: return OnMoveEvent(event);
    case AnimationEvent::EndMove: StopMove(); return;
    case AnimationEvent::Parry: return OnParryEvent();
    case AnimationEvent::ParryStartMakeDamage: defence->isParryingStartMakeDamage = true; return;
    case AnimationEvent::Blink:
      LogInfo("{} AnimationEvent.Blink", LevelTime());
      if (IsInRecovery()) {
        LogInfo("failed Blink!!");
      } else if (usingSkill && usingSkill->HasAction(SkillActionFlag::SpecialBlink)) {
        dodge->OnRollMoveOrStartInvincible();
        dodge->BeginRollBlinking(nullptr);
      } else if (usingSkill && usingSkill->HasAction(SkillActionFlag::BlinkAsBullet)) {
        dodge->BeginBlinkingAsBullet(nullptr);
      }
      return;
    case AnimationEvent::Ready:
    case AnimationEvent::Flash: return ShowUltraSkillFlashAndPauseForSelect();
    case AnimationEvent::Rotate:
      skillRun->isSkillRotating = true;
      skillRun->skillRotateMax =
          value.intValue >= 1 ? std::optional<float>(value.intValue * 360.f) : std::nullopt;
      return;
    case AnimationEvent::RotateEnd: skillRun->isSkillRotating = false; return;
    case AnimationEvent::StabTrail: skillRun->eventDatasForLateUpdate.push_back(value.intValue); return;
    case AnimationEvent::NextStep: TrySkillNextStep(); return;
    case AnimationEvent::KeepDirection: currentKeepDirection = true; return;
    case AnimationEvent::ResetTime:
      if (_status == RoleState::Skill && usingSkillState &&
          usingSkillState->GetFloat(SkillParameter::DurationCast) > 0) {
        stateLeftTime = usingSkillState->GetFloat(SkillParameter::DurationCast);
        isCurrentStateEnding = false;
      }
      return;
    case AnimationEvent::WeaponOut: return WeaponOut();
    case AnimationEvent::TimeStopEnd:
      if (GameController* controller = GameController::Instance()) {
        controller->EndTimeSlow(TimeSlowType::SkillTimeStop);
        if (controller->skillHint) controller->skillHint->HideMask(kTimeStopMaskFade);
      }
      return;
    case AnimationEvent::CreateBullet:
      if (IsSkill(_status) && usingSkillState)
        SkillCreateBullet(usingSkillState, usingSkillState, value.floatValue);
      return;
    case AnimationEvent::BulletGo:
      if (IsSkill(_status) && usingSkillState) {
        ammo->skillBulletGoingCoroutine =
            StartRoutine(CastSkillReadyBulletCoroutine(usingSkillState, value.floatValue, false, 0));
      }
      return;
    case AnimationEvent::Sprint:
    case AnimationEvent::SprintAndMove: return OnSprintEvent(event);
    case AnimationEvent::SprintBack:
      if (usingSkill && usingSkill->HasFlag(SkillFlag::LookFromStartPos)) {
        FaceDirection(skillRun->skillStartPosition - Position2D(), {.immediate = true});
        SetPositionSmoothCamera(skillRun->skillStartPosition);
      }
      return;
    case AnimationEvent::EndBullet:
      TryDestroySkillControllingBullets(nullptr, /*includeThrowed=*/true);
      return;
    case AnimationEvent::ResetHit:
      for (AttackArea* area : GetViewComponentsInChildren<AttackArea>(/*includeInactive=*/true))
        area->Clear();
      return;
    case AnimationEvent::SlowDown: GetSpeedController().SetDrag(DragType::Default); return;
    case AnimationEvent::DefendEnd: defendingAnimation = ObjectAnimation::None; return;
    case AnimationEvent::FakeWeaponOut: return FakeWeaponOut();
    case AnimationEvent::SpecialBegin:
    case AnimationEvent::SpecialEnd: {
      const std::optional<int> num = ParseInt(event.Word(1));
      if (!num) return;
      event.type == AnimationEvent::SpecialBegin ? TryBeginSpecialChangeAttack(*num)
                                                 : TryEndSpecialChangeAttack(*num);
      return;
    }
    case AnimationEvent::Copy: return OnCopyEvent(event);
    case AnimationEvent::AttackFace:
      if (attackState->isAttackFaced && value.intValue != 1) return;
      FaceTargetForEvent();
      return;
    case AnimationEvent::EndAttack:
      isCurrentAttackEnding = true;
      lastAttackEndTime = LevelTime();
      if (aiCommander && commander == aiCommander) aiCommander->OnAttackAnimationEnd();
      CheckBufferedAction();
      return;
    case AnimationEvent::End: return OnEndEvent();
    case AnimationEvent::AttackNextHeavy:
      if (currentUsingCombo && currentUsingCombo->nextWaitCombo) {
        ShowComboRealHint(attackState->nextWaitComboHintIndex);
        attackState->lastAttackToHeavyTime = LevelTime();
        canUseWaitCombo = true;
      }
      CheckBufferedAction();
      return;
    case AnimationEvent::ToCharge:
      if (!IsLaterChargeHeld()) return;
      GotoState(RoleState::AttackCharge);
      PlayAnimation(
          ObjectAnimation::AttackPre,
          {.name = currentUsingCombo->nextLaterChargeCombos.front()->GetLaterChargeAnimationName()});
      return;
    case AnimationEvent::CanAttack:
      isCurrentAttackEnding = true;
      CheckBufferedAction();
      return;
    case AnimationEvent::AttackWalkEnable: attackState->currentAttackWalkDisable = false; return;
    case AnimationEvent::AttackWalkDisable: attackState->currentAttackWalkDisable = true; return;
    case AnimationEvent::FootStep: return OnFootStepEvent(event);
    case AnimationEvent::SprintInvincible: AddEffect(EffectId::PlayerRollInvincible); return;
    case AnimationEvent::SprintInvincibleEnd:
      if (!dodge->HaveExtraInvincible()) ClearRollInvincible();
      return;
    case AnimationEvent::SnapFinger: {
      Transform* snap = sprite ? sprite->GetTransform().FindDescendant("SnapEffect") : nullptr;
      if (!snap) return;
      CreateEffectObject({ResType::PrefabOtherEffect, "SnapFinger"}, snap->Position());
      PlayAudioAtPosition(AudioUseType::SnapFinger, snap->Position(), kSnapVolume);
      return;
    }
    case AnimationEvent::BulletReady: {
      const std::optional<int> index = ParseInt(event.Word(1));
      if (!index) return;
      if (value.intValue == 1) {
        ammo->bulletReadysToCreateOnCharged.push_back(*index);
      } else {
        CreateBulletReady(*index);
      }
      return;
    }
    case AnimationEvent::BulletReadyEnd:
      if (const std::optional<int> index = ParseInt(event.Word(1))) TryEndBulletReady(*index);
      return;
    case AnimationEvent::AttackSfx: {
      AudioUseType sound = SwingAudio();
      if (usingSkill && usingSkill->audioCast != AudioUseType::None) sound = usingSkill->audioCast;
      PlayAudio(sound, 1, swingAt);
      return;
    }
    case AnimationEvent::Invincible:
      if ((_status == RoleState::Skill || _status == RoleState::Roll) && usingSkill &&
          usingSkill->HasFlag(SkillFlag::EventInvincible)) {
        AddRollInvincible();
      }
      return;
    case AnimationEvent::InvincibleEnd:
      if ((_status == RoleState::Skill || _status == RoleState::Roll) && usingSkill &&
          usingSkill->HasFlag(SkillFlag::EventInvincible) &&
          (usingSkillNum != SkillNumRoll || !dodge->HaveExtraInvincible())) {
        ClearRollInvincible();
      }
      return;
    case AnimationEvent::StartCharge:
      if (!usingSkill || usingSkill->useType != SkillUseType::Charge) return;
      attackState->isChargeStarted = true;
      if (usingSkill->HasAction(SkillActionFlag::ChargeMp))
        ShowChargeEffect(11, nullptr, 0, /*dontShowFlash=*/true);
      return;
    case AnimationEvent::Charge:
      if (IsLaterChargeHeld()) GotoState(RoleState::AttackCharge);
      if (_status == RoleState::AttackCharge && !isChargeReleasing && sprite) {
        sprite->PauseAnimation(PauseReason(RoleState::AttackCharge));
      }
      return;
    case AnimationEvent::Transform:
      isInWeaponSecondForm ? TryTransformToDefaultForm() : TryTransformToSecondForm();
      return;
    case AnimationEvent::SprintToWeapon: return OnSprintToWeaponEvent(event);
    default: return;
  }
}

void PlayerEntity::OnShootEvent(const AnimationEventInfo& event) {
  isShootOut = true;
  ++attackState->currentAttackShootCount;
  FaceTargetOncePerAttack();
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  AttackRecord record = GetCurrentAttackStatus();
  const bool hasAmmunition = BulletCapacity() < 1 || BulletAmount() >= 1;
  bool cast = false;
  bool heavyShot = false;
  if (hasAmmunition) {
    if (CanComboAutoAttack() && currentUsingCombo) {
      Combo heavy = nullptr;
      for (Combo next : currentUsingCombo->nextCombos) {
        if (!next || next->type != WeaponComboType::Charge || next->chargeCount <= 0) continue;
        const bool due = attackState->currentAttackShootCount % next->chargeCount == 0 ||
                         (IsBackup && next == pairState->_backupComboSetting);
        if (due && (!heavy || next->level > heavy->level)) heavy = next;
      }
      if (heavy && GetCurrentComboSkill(heavy)) {
        heavyShot = true;
        attackState->attackSkillState->Use(1, 0);
        skillRun->hasSkillCastOut = false;
        ShowChargeFlash(heavy->level, Position(), SkillNumAttack);
        Effects().ProcessEffects(EffectTiming::ActionStarting, {.target = FacingTarget.Get(),
                                                                .reserved = attackState->_attackId,
                                                                .action = AttackActionType::HeavyAttack});
      } else {
        GetCurrentComboSkill(nullptr);
      }
    } else {
      if (currentUsingCombo && currentUsingCombo->type == WeaponComboType::RollAttack) {
        ShowChargeFlash(1, Position(), SkillNumAttack);
      }
      GetCurrentComboSkill(nullptr);
    }
    if (attackState->attackSkillState) {
      int cost = BulletConsume();
      if (!heavyShot && currentUsingCombo) cost += currentUsingCombo->chargeBulletConsumeAdd;
      SetBulletAmount(BulletAmount() - cost);
      SkillCastBullet(attackState->attackSkillState, event.data.intValue, /*dontConsumeMp=*/true,
                      /*isAttack=*/true, 0);
      cast = true;
    }
  }
  if (!cast && record) {
    for (const SkillPtr& skill : AttackActionStatus::Skills(record->activeSkills)) {
      cast |= SkillCastBullet(skill, 0, true, false, 0);
    }
  }
  if (weapon && !weapon->defaultBulletPrefab) {
    int index = 0;
    for (const Ref<BulletEntity>& bullet : std::vector(controllingBullets)) {
      // A bullet that has ended by itself is not thrown again.
      if (!bullet || bullet->IsTrash() || !bullet->HaveProperty(BulletPropertyKey::PlayerControlAttack))
        continue;
      StartRoutine(ShootThrowedWeaponCoroutine(bullet, index++, kThrowedWeaponShotInterval));
      cast = true;
    }
  }
  if (!cast) {
    if (hasAmmunition) {
      int cost = BulletConsume();
      if (currentUsingCombo) cost += currentUsingCombo->chargeBulletConsumeAdd;
      SetBulletAmount(BulletAmount() - cost);
      if (weapon && weapon->attackMp > 0 &&
          !TryConsumeMp(TruncateToInt(weapon->attackMp), true, AttackActionType::None)) {
        ammo->isLaserEnd = true;
      } else {
        GetAttackBulletPrefabInfo(/*asTrigger=*/true, /*affectByEffect=*/true);
        const std::vector<BulletEntity*> bullets = CastSkillBullet(nullptr, 0, /*isAttack=*/true, 0);
        if (weapon && weapon->isLaser && !bullets.empty()) {
          ammo->laserBullet = bullets[bullets.size() / 2];
          ammo->laserTime = 0;
          ammo->isLaserEnd = false;
        }
      }
    } else {
      EndLoopAttack(/*showNoBullets=*/true, /*immediately=*/false);
      ShowFailMessageML(MLKey::game_battle_noArrow);
    }
  }
  const std::shared_ptr<ItemData> item = data->Equipping() ? data->Equipping()->CurrentWeapon() : nullptr;
  Effects().ProcessEffects(EffectTiming::AttackAction,
                           {.target = lockingTarget.Get(), .checkEquip = item.get()});
}

void PlayerEntity::OnCastEvent(const AnimationEventInfo& event) {
  SkillPtr skill;
  if ((_status == RoleState::Defend || _status == RoleState::Roll || _status == RoleState::Skill) &&
      usingSkillState) {
    skill = usingSkillState;
  } else if (IsAttacking()) {
    if ((skill = GetCurrentComboSkill(nullptr))) {
      usingSkill = skill->Data();
      usingSkillState = skill;
    }
  }
  if (!skill || !skill->Data()) {
    const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
    if (_status == RoleState::SpecialAttack && weapon && weapon->specialAction == SpecialAction::Shield) {
      auto* shield = ObjectsManager::Instance()->CreateObject<Bullet>(
          {ResType::PrefabOtherEffect, "MageShield"}, Position());
      if (BulletEntity* bullet = shield ? GetEntity<BulletEntity>(&shield->Object()) : nullptr) {
        bullet->Init({.position = Position(), .team = Team::Player, .caster = this});
        bullet->OnHitCollider = [self = Ref(this)](AttackArea* area, BulletEntity& from, Collider& other) {
          return self ? self->OnMageShieldHitCollider(area, from, other) : DamageResult::Pass;
        };
        bullet->Go();
      }
    } else if (_status == RoleState::Defend && usingDefendSkillState && usingDefendSkillState->Data()) {
      PlayAudio(usingDefendSkillState->Data()->audioCast);
      TryCreateSkillEffect(usingDefendSkillState, Position(), /*asChild=*/true, /*dontSetTime=*/true);
    }
    return;
  }
  const SkillDataNew& data = *skill->Data();
  PlayAudio(data.audioCast);
  EndSelectSkillTarget();
  if (data.HasParam(SkillParameter::CastDefend)) defence->_isSkillDefending = true;
  if (data.HasAction(SkillActionFlag::Buff)) {
    ProcessSkillBuff(skill, false, false);
  } else if (data.HasAction(SkillActionFlag::PetAttack)) {
    ProcessSkillPetAttack(skill);
  } else if (data.HasAction(SkillActionFlag::Attract)) {
    ProcessSkillAttract(skill);
  } else if (data.HasAction(SkillActionFlag::Summon)) {
    if (data.prefab.empty()) return;
    const CharacterData* character = characterData();
    const PrefabInfo prefab(character ? character->GetSkeletonPrefabResType() : ResType::CharacterSkeleton,
                            data.prefab);
    const int count = skill->GetInt(SkillParameter::CountCast);
    for (int i = 0; i < count; ++i) {
      if (EnemyEntity* unit =
              SummonFromPrefab(prefab, nullptr, skill, skill->GetFloat(SkillParameter::DurationEffect))) {
        skill->Summons.emplace_back(unit);
      }
    }
  } else if (data.useType == SkillUseType::Charge) {
    attackState->isChargeCastEvented = true;
    if (isChargeReleasing) CastChargeBullet();
  } else if (data.HasAction(SkillActionFlag::Hit)) {
    SkillCastAttackPrefab(skill);
  } else {
    SkillCastBullet(skill, event.data.intValue, false, false, ParseInt(event.Word(1)).value_or(0));
  }
}

void PlayerEntity::OnMoveEvent(const AnimationEventInfo& event) {
  if (_status == RoleState::Parry) LogInfo("hey");
  FaceTargetOncePerAttack();
  Vec2 direction = Up();
  const int kind = event.data.intValue;
  float speed = event.data.floatValue;
  const SkillDataNew* roll = dodge->usingRollSkillState ? dodge->usingRollSkillState->Data() : nullptr;
  if (_status == RoleState::Roll && (!roll || !roll->HasParam(SkillParameter::SpecialRollByEvent))) return;
  if (_status == RoleState::Roll && roll->HasParam(SkillParameter::DashSpeed)) {
    speed = dodge->usingRollSkillState->GetFloat(SkillParameter::DashSpeed);
    if (roll->HasParam(SkillParameter::DashBack)) speed = -speed;
  } else if (speed == 0 || kind > 3) {
    speed = 0;
    if (_status == RoleState::Attack && !isAttackMoved) {
      speed = currentUsingCombo ? currentUsingCombo->dashSpeed : 0;
    } else if (_status == RoleState::Parry) {
      if (!roll) return;
      speed = dodge->usingRollSkillState->GetFloat(SkillParameter::DashSpeed);
    } else if (_status == RoleState::Skill) {
      if (!usingSkillState) return;
      speed = usingSkillState->GetFloat(SkillParameter::DashSpeed);
    }
  }
  if (_status == RoleState::Roll) {
    dodge->OnRollMoveOrStartInvincible();
    if (EffectStatus* faster = Effects().FindOneEffectByType(EffectTypeNew::SpecialRollSpeed)) {
      speed *= faster->GetFloat(EffectParameter::EffectRatio);
    }
    if (!isAttackMoved) PlayAudio(AudioUseType::Roll);
  }
  isAttackMoved = true;
  AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  if (CurrentAnimation() == ObjectAnimation::Hurt) direction = -direction;
  Vec2 velocity = direction * speed;
  DragType drag = DashDrag(kind);
  if (kind == 4 || kind == 5) {
    if (event.data.floatValue > 0) MoveInstant(direction * event.data.floatValue);
    if (kind == 4) velocity = Vec2(0);
    drag = DragType::Slide;
  }
  if (!hero::IsZero(velocity)) SetTargetVelocity(velocity, drag, AccType::Replace);
}

void PlayerEntity::OnSprintEvent(const AnimationEventInfo& event) {
  if (!usingSkill || !usingSkillState) return;
  const SkillDataNew& skill = *usingSkill;
  if (skill.HasFlag(SkillFlag::RandomFindTarget)) lockingEnemy = nullptr;
  const bool fromStart = skill.HasFlag(SkillFlag::LookFromStartPos);
  const Vec2 lookFrom = fromStart ? skillRun->skillStartPosition : Position2D();
  const float reach = usingSkillState->GetFloat(SkillParameter::RangeReachTarget);
  for (int tries = kSprintTries; tries > 0; --tries) {
    if (!lockingEnemy || lockingEnemy->IsDead()) {
      LockSearch search;
      if (fromStart) search.pivot = lookFrom;
      CheckLocking(search);
    }
    EnemyEntity* enemy = lockingEnemy.Get();
    if (!enemy || (reach < 0 && enemy->HaveStaticFlag(ObjectStaticFlag::Huge))) break;
    const float sign = reach < 0 ? -1.f : 1.f;
    const Vec2 goal = enemy->Position2D() + enemy->Up() * (reach + sign * (Size() + enemy->Size()) / 2);
    const Vec2 toGoal = goal - enemy->Position2D();
    if (!Physics::CircleCast(enemy->Position2D(), Size(), Normalized(toGoal), Length(toGoal),
                             Layers::Mask({"Wall"}))) {
      LogInfo("{} Try sprint ok {}", LevelTime(), tries);
      StartSkillSprint(event, goal, enemy);
      return;
    }
    lockingEnemy = nullptr;
  }
  LogInfo("Try sprint failed ");
  skillRun->skillCount = 0;
  RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  if (!skill.HasParam(SkillParameter::CountLoop) && !skill.HasParam(SkillParameter::DurationLoop)) {
    GotoIdle();
  } else if (ObjectSprite* sprite = SpriteController()) {
    sprite->BreakLoop(0);
  }
}

void PlayerEntity::StartSkillSprint(const AnimationEventInfo& event, Vec2 goal, BattleEntity* target) {
  skillRun->skillSprintGotoPos = goal;
  if (usingSkill && usingSkill->HasParam(SkillParameter::DurationSprint)) {
    CanBeHurt = false;
    skillRun->sprint = PlayerSkillRun::Sprint{.target = target,
                                              .thenMove = event.type == AnimationEvent::SprintAndMove
                                                              ? std::optional<TimedEvent>(event.data)
                                                              : std::nullopt};
    dodge->SetBlinkTarget(goal);
    skillRun->blink.timeLeft = skillRun->blink.totalTime =
        usingSkillState->GetFloat(SkillParameter::DurationSprint);
    Hide(ShowPart::All);
    if (ObjectSprite* sprite = SpriteController()) sprite->PauseAnimation("SkillSprint");
    return;
  }
  skillRun->skillSprintLastTarget = dynamic_cast<EnemyEntity*>(target);
  SetPositionSmoothCamera(goal);
  if (target) FaceToAttackTarget(target, /*immediate=*/true);
  if (event.type == AnimationEvent::SprintAndMove) OnMoveEvent(event);
}

void PlayerEntity::OnSprintToWeaponEvent(const AnimationEventInfo& event) {
  if (!usingSkillState) return;
  const auto thrown = std::ranges::find_if(controllingBullets, [](const Ref<BulletEntity>& bullet) {
    return bullet && !bullet->IsTrash() && bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon);
  });
  if (thrown == controllingBullets.end()) return;
  Vec2 offset = (*thrown)->Position2D() - Position2D();
  const float most = usingSkillState->GetFloat(SkillParameter::DashDistance);
  if (Length(offset) > most) offset = Normalized(offset) * most;
  const Vec2 goal = GetTargetPosOfBlinkMove(offset);
  PlayAudio(AudioUseType::BlinkStart);
  StartSkillSprint(event, goal, nullptr);
  TryDestroySkillThrowedWeapon();
}

void PlayerEntity::OnEndEvent() {
  isCurrentStateEnding = true;
  const ObjectAnimation current = CurrentAnimation();
  const bool attackEnds = _status == RoleState::Attack && current == ObjectAnimation::Attack;
  const bool skillEnds = (_status == RoleState::Roll || _status == RoleState::Skill) &&
                         (current == ObjectAnimation::Roll || current == ObjectAnimation::Skill);
  if (attackEnds || skillEnds) {
    if (isAttackMoved) {
      RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
      isAttackMoved = false;
    }
    GetSpeedController().StopMove(/*isSelfOnly=*/true);
    lastAttackEndTime = LevelTime();
    if (aiCommander && commander == aiCommander) aiCommander->OnAttackAnimationEnd();
    GotoIdle();
  }
  if (SubStatus == PlayerSubState::UsingBackupSkill || SubStatus == PlayerSubState::EndingBackupSkill) {
    PlayerEntity* partner = Partner();
    if (partner && !partner->CheckActionInState(partner->_status, true))
      StartEndingBackupSkill(/*isByEndEvent=*/true);
  }
}

void PlayerEntity::OnCopyEvent(const AnimationEventInfo& event) {
  if (IsCopy()) return;
  const int wanted = event.data.intValue;
  if (wanted < 0) return;
  const int count = wanted == 0 ? 1 : wanted;
  const float spread = event.data.floatValue;
  ObjectSprite* sprite = SpriteController();
  for (int i = 0; i < count; ++i) {
    const float angle = count > 1 ? spread * i / (count - 1) - spread / 2 : -spread / 2;
    PlayerEntity* copy = CopySelf(nullptr, nullptr, angle);
    if (!copy) continue;
    if (AiCommander* ai = copy->GetAiCommander(); ai && currentUsingCombo) {
      ai->Attack(currentUsingCombo->num);
      ai->Update();
    }
    if (ObjectSprite* copySprite = copy->SpriteController(); copySprite && sprite) {
      copySprite->ManuallyUpdate();
      copySprite->AnimationGotoTime(sprite->GetCurrentAnimationTime(0), 0);
    }
  }
}

// Parrying runs effects and damage that can change the list, and its attackers may have ended.
void PlayerEntity::OnParryEvent() {
  if (defence->parryingAttackers.empty()) return;
  ShowDefendEffect(/*isParry=*/true);
  Effects().ParryEnhanceReturnDamage(0, static_cast<float>(Attack()));
  for (const Ref<SceneObject>& attacker : std::vector(defence->parryingAttackers)) {
    if (!attacker) continue;
    auto* enemy = FindEntityInParent<EnemyEntity>(attacker.Get());
    if (enemy && !enemy->IsTrash()) RealParryEnemy(enemy, true);
  }
}

void PlayerEntity::OnFootStepEvent(const AnimationEventInfo& event) {
  const std::string_view side = event.Word(1);
  Transform* at = nullptr;
  if (side == "L" || side == "R") {
    if (skeletonSprite)
      at = side == "L" ? skeletonSprite->FindAndCreateFootStepLPos()
                       : skeletonSprite->FindAndCreateFootStepRPos();
  } else if (!side.empty()) {
    return;
  }
  PlayAudio(AudioUseType::FootStep, event.data.floatValue, at);
}

}  // namespace game
