// The guard: a shield that takes a share of a blow for MP, a parry window that turns a blow back, and the
// passives that guard or parry by themselves.
#include "game/combat/attack_area.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/fx/audio/audio_manager.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

using RoleAction = MessageMainGame::RoleActionType;

constexpr float kParriedFreezeTime = 1;
constexpr int kParriedFreezeLevel = 3;
constexpr float kRefusedParryKnockSpeed = 8;
constexpr float kWalkUpFadeTime = 0.3f;
constexpr float kStillSpeed = 0.0001f;

bool HasDefendingAction(const std::shared_ptr<SkillState>& skill) {
  const SkillDataNew* data = skill ? skill->Data() : nullptr;
  return data &&
         (data->HasAction(SkillActionFlag::SpecialDefend) || data->HasAction(SkillActionFlag::SpecialParry));
}

}  // namespace

int PlayerEntity::GuardedDamage(int damage, float scale) { return RoundToInt(scale * damage); }

bool PlayerEntity::IsDefending() const {
  return CurrentAnimation() == ObjectAnimation::Defend || defendingAnimation != ObjectAnimation::None ||
         (_status == RoleState::Skill && defence->_isSkillDefending) ||
         (_status == RoleState::AttackCharge && defence->_isWeaponChargeDefend);
}

bool PlayerEntity::IsCounteringAttack() const {
  if (IsDefending() && (hero::LevelTime() <= defence->parryEndTime || _status == RoleState::Parry))
    return true;
  return RoleEntity::IsCounteringAttack();
}

void PlayerEntity::Defend() { PlayAnimation(ObjectAnimation::Defend); }

void PlayerEntity::RecordDefending(EnemyEntity* enemy, float time) {
  if (enemy) defence->defendingAttack[Ref<EnemyEntity>(enemy)] = time;
}

Transform* PlayerDefence::ShieldTransform() const {
  return hero.skeletonSprite ? hero.skeletonSprite->GetTransform().FindDescendant("Shield") : nullptr;
}

void PlayerEntity::ShowDefendEffect(bool isParry, bool isFallback, std::optional<Vec2> hitPosition) {
  Vec2 soundAt = hitPosition.value_or(Position2D());
  if (Transform* shield = defence->ShieldTransform(); shield && ObjectsManager::Instance()) {
    const char* name = isParry ? "DefendEffectGreen" : isFallback ? "DefendEffect3" : "DefendEffect2";
    ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, name, shield->Position(),
                                             {.rotation = Rotation()});
    if (!hitPosition) soundAt = shield->Position2D();
  }
  AudioManager::PlayRandomSfx(isParry ? AudioUseType::Parry : AudioUseType::ShieldDefend, soundAt);
}

void PlayerEntity::ShowDefendReadyEffect() {
  Transform* shield = defence->ShieldTransform();
  if (!shield || !ObjectsManager::Instance()) return;
  ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, "DefendReadyEffect",
                                           shield->Position(), {.rotation = Rotation()});
}

bool PlayerEntity::UseDefendOrParrySkill(const SkillPtr& skillState) {
  if (_status == RoleState::Defend || _status == RoleState::Parry || !skillState) return false;
  usingDefendSkillState = skillState;
  if (multiplayer) multiplayer->DoSomething(RoleAction::Defend);
  const float moveSpeed = skillState->GetFloat(SkillParameter::ControlMoveSpeed);
  if (moveSpeed < 0) {
    StopMove();
  } else {
    SetTargetVelocity(controllVelocity, DragType::NoDrag, AccType::Replace);
    if (LengthSquared(controllVelocity) < kStillSpeed) {
      ClearAnimation(ObjectAnimation::WalkUp, kWalkUpFadeTime);
    } else {
      UpdateWalkAnimation(RoleState::None, false, /*isUpper=*/true, controllVelocity);
    }
  }
  GotoState(RoleState::Defend, false, skillState->GetFloat(SkillParameter::DurationEffect));
  if (skillState->Data() && skillState->Data()->HasParam(SkillParameter::DurationPaRry)) {
    float window = skillState->GetFloat(SkillParameter::DurationPaRry);
    if (EffectStatus* enhance =
            Effects().TryTriggerTopEffectByType(EffectTypeNew::ParryEnhance, EffectParameter::EffectValue)) {
      window += enhance->GetFloat(EffectParameter::EffectValue);
    }
    defence->parryEndTime = hero::LevelTime() + window;
  }
  return true;
}

void PlayerEntity::RealParryEnemy(EnemyEntity* enemy, bool tryDamage) {
  if (!enemy) return;
  const int damage =
      tryDamage ? FloorToInt(Effects().ParryEnhanceReturnDamage(0, static_cast<float>(Attack()))) : 0;
  if (!enemy->BeenParried(mountedSceneObject, damage, kParriedFreezeTime, kParriedFreezeLevel)) {
    enemy->BeenKnockBack(mountedSceneObject, {.speed = kRefusedParryKnockSpeed});
  }
  Effects().ProcessEffects(
      EffectTiming::Parry,
      {.target = enemy, .attacker = enemy->mountedSceneObject, .reserved = attackState->_attackId});
}

void PlayerEntity::InvincibleParryEnemy(EnemyEntity* enemy) {
  if (!enemy) return;
  if (!enemy->BeenParried(mountedSceneObject, 0, kParriedFreezeTime, kParriedFreezeLevel)) {
    enemy->BeenKnockBack(mountedSceneObject, {.speed = kRefusedParryKnockSpeed});
  }
}

DamageResult PlayerEntity::TryPassOrDefendOrParry(SceneObject* attacker, AttackArea* area, int& damage) {
  if (HaveEffect(EffectTypeNew::InvinciblePass)) return DamageResult::Pass;
  if (HaveEffect(EffectTypeNew::Invincible)) return DamageResult::Parry;
  return TryDefendOrParry(attacker, area, damage);
}

bool PlayerDefence::IsParriedAlready(const SceneObject* attacker) const {
  return std::ranges::any_of(
      parryingAttackers, [&](const Ref<SceneObject>& listed) { return listed && listed.Get() == attacker; });
}

DamageResult PlayerEntity::TryDefendOrParry(SceneObject* attacker, AttackArea* area, int& damage) {
  EffectStatus* protection = nullptr;
  bool isAutoParry = false;
  if (!IsDefending() && (_status != RoleState::Parry || defence->IsParriedAlready(attacker))) {
    protection =
        Effects().TryTriggerTopEffectByType(EffectTypeNew::ChargeDefendPassive, EffectParameter::EffectRatio);
    if (!protection) {
      protection =
          Effects().TryTriggerTopEffectByType(EffectTypeNew::AutoDefend, EffectParameter::EffectRatio);
    }
    if (!protection) {
      protection = Effects().TryTriggerOneEffectByType(EffectTypeNew::AutoParry);
      isAutoParry = protection != nullptr;
    }
    if (!protection) {
      if ((defendingAnimation != ObjectAnimation::None || _status == RoleState::Parry) &&
          defence->IsParriedAlready(attacker)) {
        damage = 0;
        return DamageResult::Parry;
      }
      PlayerShiftController* pair = shifter.Get();
      PlayerEntity* back = pair ? pair->GetBackPlayer() : nullptr;
      if (!data->IsRest() && pair && !pair->IsSingle && back && back != this && back->IsInBackupSkill()) {
        return back->TryDefendOrParry(attacker, area, damage);
      }
      return DamageResult::Receive;
    }
  }

  BulletEntity* bullet = area ? area->GetComponentInParent<BulletEntity>() : nullptr;
  if (!bullet) bullet = GetEntity<BulletEntity>(attacker);
  if (!attacker) return DamageResult::Receive;
  const Vec2 source = bullet ? bullet->LastPosition() : attacker->GetTransform().Position2D();
  const Vec2 hitPoint = (source + Position2D()) * 0.5f;

  defence->_isCurrentDefendFallback = false;
  const bool backed = protection || (_status == RoleState::AttackCharge && defence->_isWeaponChargeDefend);
  const bool afterWindow = hero::LevelTime() > defence->parryEndTime;
  if (afterWindow && isAutoParry && _status != RoleState::Parry) {
    TryTransformToDefaultFormAndDestroyThrowing(/*dontPlayWeaponBack=*/false);
  } else if (afterWindow && _status != RoleState::Parry) {
    return defence->GuardWithWeapon(attacker, bullet, protection, backed, source, hitPoint, damage);
  }
  return defence->Riposte(attacker, bullet, source, hitPoint, damage);
}

DamageResult PlayerDefence::GuardWithWeapon(SceneObject* attacker, BulletEntity* bullet,
                                            EffectStatus* protection, bool backed, Vec2 source, Vec2 hitPoint,
                                            int& damage) {
  const SkillPtr special = hero.GetCharacterSpecialSkill();
  const bool specialDefends =
      special && special->Data() && special->Data()->HasAction(SkillActionFlag::SpecialDefend);
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  if ((!backed && !specialDefends) || !weapon) return DamageResult::Receive;
  const WeaponDefendSetting& guard = weapon->defendSetting;

  bool fellBack = false;
  if (chargeDefendFreeCount < 1) {
    int cost = TruncateToInt(guard.mpPerHit);
    if (protection) cost = CeilToInt(protection->GetFloat(EffectParameter::EffectRatio) * cost);
    for (const Ref<EffectStatus>& reduce :
         hero.Effects().TryTriggerAllEffectsByType(EffectTypeNew::ChargeDefendReduceMp)) {
      const float ratio = reduce->GetFloat(EffectParameter::EffectRatio);
      const float value = reduce->GetFloat(EffectParameter::EffectValue);
      cost = value > 0 ? TruncateToInt(ratio * cost) - TruncateToInt(value) : TruncateToInt(ratio * cost);
      cost = std::max(cost, 0);
    }
    if (!hero.TryConsumeMp(cost, false, AttackActionType::None)) {
      hero.ShowDefendEffect(false, true, hitPoint);
      _isCurrentDefendFallback = true;
      damage = PlayerEntity::GuardedDamage(damage, guard.fallbackDamageScale);
      fellBack = true;
    }
  } else {
    --chargeDefendFreeCount;
  }
  if (!fellBack) {
    damage = PlayerEntity::GuardedDamage(damage, guard.damageScale);
    hero.ShowDefendEffect(guard.parry, false, hitPoint);
    if (guard.parry) {
      if (!bullet) hero.RealParryEnemy(GetEntity<EnemyEntity>(attacker), true);
      return DamageResult::Parry;
    }
  }
  const Vec2 away = hero.Position2D() - source;
  hero.BeenKnockBack(attacker, {.speed = guard.defendImpactSpeed, .direction = Normalized(away)});
  return DamageResult::Defend;
}

DamageResult PlayerDefence::Riposte(SceneObject* attacker, BulletEntity* bullet, Vec2 source, Vec2 hitPoint,
                                    int& damage) {
  if (!parryShowed) hero.ShowDefendEffect(true, false, hitPoint);
  SceneObject* parried = bullet && bullet->mountedSceneObject ? bullet->mountedSceneObject.Get() : attacker;
  parryingAttackers.emplace_back(parried);
  if (hero._status != RoleState::Parry) {
    if (const SkillPtr special = hero.GetCharacterSpecialSkill(); HasDefendingAction(special))
      special->ClearCD();
    const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
    OnFightFeedback(HitFeedback{.pos = source,
                                .actionType = HitEffectActionType::Parry,
                                .hitStopType = HitEffectActionType::Parry,
                                .timeSlow = true,
                                .shake = true,
                                .hue = weapon ? weapon->hitEffectHue : Color::Clear()});
    hero.GotoState(RoleState::Parry);
  }
  damage = 0;
  return DamageResult::Parry;
}

}  // namespace game
