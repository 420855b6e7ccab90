// A hero's blow or bullet meets an enemy bullet: it breaks it, blocks it or sends it back.
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/geometry.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"

namespace game {
namespace {

// Settles what happens when a hero's blow or bullet touches a hostile bullet. AttackHitBullet asks
// MayBreakBullet whether weapon, skill or effects allow breaking it, then reflects, blocks or
// destroys it and sends hit feedback. A reflected bullet is aimed by
// TryFindDirectionToReflectBullet and carries a callback, so AfterReflectBulletHit can give
// feedback when it strikes something later.
constexpr float kBrokenBulletSpeed = 10;

// Points closer than 1e-5 give a zero vector, which avoids dividing by a length near zero. From
// (1, 1) to (1, 5) the result is (0, 1).
Vec2 UnitTowards(Vec2 from, Vec2 to) {
  const Vec2 d = to - from;
  const float length = Length(d);
  return length < 1e-5f ? Vec2(0) : d / length;
}

}  // namespace

// The first source that applies decides: force, then the weapon, then the skill in use, then the
// defend skill, and finally an AttackParryBullet effect. A weapon with isDestroyBullet settles the
// matter before any skill is looked at.
bool PlayerAmmunition::MayBreakBullet(Blow blow, bool force) {
  if (force) return true;
  const OneWeaponTypeSetting* setting = hero.CurrentWeaponSetting();
  if (setting && setting->isDestroyBullet) {
    const BulletInfo* info = FindBulletInfo(blow.bullet);
    const AttackArea* area = blow.bullet ? blow.bullet->GetAttackArea() : nullptr;
    // Magic bullets that an effect added do not share the weapon's power to break bullets.
    if (info && info->fromEffect && area &&
        GameFunctions::IsMagicDamage(const_cast<AttackArea*>(area)->GetDamageType())) {
      return false;
    }
    hero.Effects().ProcessEffects(EffectTiming::AttackParryBullet, {.target = blow.bullet});
    return true;
  }
  // Both the state and the usingSkill flag are needed; a state left over after the skill has ended
  // does not count.
  const SkillDataNew* using_ =
      hero.usingSkillState && hero.usingSkill ? hero.usingSkillState->Data() : nullptr;
  if (!using_) {
    if (hero.usingDefendSkillState && hero.usingDefendSkillState->Data()) {
      return hero.usingDefendSkillState->Data()->HasFlag(SkillFlag::DestroyBullet);
    }
    return !hero.FindEffectsForBulletOrCurrent(EffectTypeNew::AttackParryBullet, blow.bullet).empty();
  }
  if (using_->HasFlag(SkillFlag::DestroyBullet)) return true;
  // This branch has a visible side effect: the parry flash is added to the hero as soon as the
  // answer is yes.
  if (using_->HasParam(SkillParameter::CastDefend) && hero.IsDefending()) {
    hero.AddEffect(EffectId::PlayerHurtParryFlash, {.level = 0});
    return true;
  }
  if (using_->HasParam(SkillParameter::EffectAtSelf)) {
    const EffectDataNew* passive =
        DataManager::Instance().GetEffectPassive(hero.usingSkillState->GetInt(SkillParameter::EffectAtSelf));
    return passive && passive->type == EffectTypeNew::ResistBullet;
  }
  return false;
}

bool PlayerEntity::AttackHitBullet(Blow blow, Collider& otherCollider, bool force) {
  BulletEntity* other = FindEntityInParent<BulletEntity>(&otherCollider);
  bool destroy = ammo->MayBreakBullet(blow, force);
  bool reflect = false;
  // A parry reflects regardless of weapon, skill and effects. In other states reflection needs its
  // own effect, and reflecting implies that the bullet may be affected.
  if (_status == RoleState::Parry) {
    reflect = destroy = true;
  } else {
    reflect = !FindEffectsForBulletOrCurrent(EffectTypeNew::AttackParryReflectBullet, blow.bullet).empty();
    destroy = destroy || reflect;
  }
  // A bullet flagged DestroyByAttack yields to any blow, others need permission from the steps
  // above. Friendly or inactive bullets are left alone in both cases, even with force.
  if (!other || (!other->HaveStaticFlag(BulletStaticFlag::DestroyByAttack) && !destroy) ||
      other->HaveStaticFlag(BulletStaticFlag::Friendly) || !other->IsActive()) {
    return false;
  }

  // With every collider of the blow switched off, the hit is where the bullet is.
  Vec2 hitPoint = otherCollider.GetTransform().Position();
  if (blow.area) {
    // The first enabled collider of the blow supplies the contact point; the rest are ignored.
    for (Collider* own : blow.area->Object().GetComponents<Collider>()) {
      if (own && own->IsEnabled()) {
        hitPoint = CommonFunctions::GetCollider2DCrossPoint(own->WorldBounds(), otherCollider.WorldBounds());
        break;
      }
    }
  }

  if (reflect) {
    const Vec2 direction = TryFindDirectionToReflectBullet(*other);
    LogInfo("isReflectBullet 3 {},{}", direction.x, direction.y);
    const Ref<PlayerEntity> self(this);
    // The callback runs long after this call, when the hero may be gone, so it tests its reference
    // before using it.
    other->AfterHitCollider = [self](AttackArea* area, BulletEntity& bullet, Collider& collider,
                                     DamageResult result) {
      if (self) self->AfterReflectBulletHit(area, bullet, collider, result);
    };
    other->BlockBy(mountedSceneObject.Get(), /*isParry=*/true, /*changeForce=*/true, Vec2(0), direction);
  } else if (other->HaveStaticFlag(BulletStaticFlag::Bomb)) {
    other->BlockBy(mountedSceneObject.Get(), /*isParry=*/true, /*changeForce=*/false);
  } else {
    other->DestroyBulletBy(Position2D(), kBrokenBulletSpeed);
  }

  const HitTypes types = GetHitTypes(blow);
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  // Feedback is sent for all three outcomes. A blow without a bullet still counts as ranged if the
  // weapon is ranged.
  OnFightFeedback(HitFeedback{.pos = hitPoint,
                              .actionType = types.action,
                              .damageType = types.damage,
                              .hitStopType = types.hitStop,
                              .flash = true,
                              .isRange = blow.bullet ? true : weapon && weapon->isRanged,
                              .hue = HitEffectHue()});
  return true;
}

// The lock is refreshed for reflecting first, then an enemy is preferred to an object. A zero
// vector comes back when nothing is locked or the bullet sits right on its target.
Vec2 PlayerEntity::TryFindDirectionToReflectBullet(BulletEntity& bullet) {
  CheckLocking({.isReflectingBullet = true});
  if (lockOn->lockingEnemy) {
    const Vec2 direction = UnitTowards(bullet.Position2D(), lockOn->lockingEnemy->Position2D());
    LogInfo("isReflectBullet 1 {},{}", direction.x, direction.y);
    return direction;
  }
  if (lockOn->lockingObj) {
    const Vec2 direction = UnitTowards(bullet.Position2D(), lockOn->lockingObj->Position2D());
    LogInfo("isReflectBullet 2 {},{}", direction.x, direction.y);
    return direction;
  }
  return Vec2(0);
}

void PlayerEntity::AfterReflectBulletHit(AttackArea* area, BulletEntity& bullet, Collider& collider,
                                         DamageResult result) {
  // A bullet that passed through its target gives no feedback.
  if (result == DamageResult::Pass) return;
  // Without an attack area the hit is shown as Stab.
  const bool magic = area && GameFunctions::IsMagicDamage(area->GetDamageType());
  (void)bullet;
  OnFightFeedback(HitFeedback{.pos = collider.GetTransform().Position(),
                              .actionType = HitEffectActionType::LightAttack,
                              .damageType = magic ? HitEffectDamageType::Magic : HitEffectDamageType::Stab,
                              .hitStopType = HitEffectActionType::LightAttack,
                              .timeSlow = true,
                              .isRange = true,
                              .hue = HitEffectHue()});
}

}  // namespace game
