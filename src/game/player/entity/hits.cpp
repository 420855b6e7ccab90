// Where the hero's blows land: each contact of a hit area is sent on by what it touched, and a landed hit is
// shown with its effect, pause, sound and blood. The damage itself is worked out in damage_dealt.cpp.
#include "engine/core/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_area.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/combat/trails/sword_trail_auto_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/item_rows.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/game_functions.h"
#include "game/fx/audio/audio_manager.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_entity.h"
#include "game/player/player_hits.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/battle/destroyable_object.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

using RoleAction = MessageMainGame::RoleActionType;

// Shared by OnAttackHitObject and TryHitDestroyable, so a change here alters blows and body
// contact alike.
constexpr float kObjectFreezeTime = 0.5f;
constexpr int kObjectFreezeLevel = 2;
constexpr float kKeptSpeedOnBreaking = 0.8f;
// Only this many overlaps are looked through for the attack's own collider; one further down the
// list counts as not found, and the target's position is used instead.
constexpr int kContactProbes = 3;

// Null both for a missing area and for one that hangs under no trail, so callers test the result
// before reading it.
SwordTrailAutoEntity* TrailOf(AttackArea* area) {
  return area ? FindEntityInParent<SwordTrailAutoEntity>(&area->Object()) : nullptr;
}

// The first entry of the type wins and empty entries are passed over. A type without an entry
// gives null.
const WeaponMagicSetting* MagicSettingOf(DamageType type) {
  for (const WeaponMagicSetting* setting : DataManager::Instance().weaponMagicSettings) {
    if (setting && setting->type == type) return setting;
  }
  return nullptr;
}

// Where a bullet seems to strike: its tip, kept within reach of the target's body.
Vec2 BulletHitPoint(PlayerEntity& hero, BulletEntity& bullet, BattleEntity& target) {
  const SceneObject* tip = bullet.GetPropertyGameObject(BulletPropertyKey::GameObjectTipPos);
  Vec2 point = tip ? tip->GetTransform().Position2D() : bullet.Position2D();
  const Vec2 hurt = Vec2(target.GetNearestHurtPos(hero.Position()));
  // A point too far out is pulled back along the line to the hurt position. With the hurt position
  // at (0, 0), a size of 1 and a tip at (3, 4), the distance is 5 and the result is (0.6, 0.8). A
  // point already within the size is left as it is.
  if (Distance(point, hurt) > target.Size()) point = hurt + Normalized(point - hurt) * target.Size();
  return point;
}

}  // namespace

// Leaves the bullet of the blow empty, and that is what sends everything further down along the
// weapon's path instead of the bullet's.
DamageResult PlayerEntity::OnAttackAreaHitCollider(AttackArea& area, Collider& collider) {
  return OnAttackHitCollider({.area = &area}, collider);
}

// Sorts a contact by the type of the touched object. Pass means that the blow takes no interest in
// the collider; other results come from the handler of that type.
DamageResult PlayerEntity::OnAttackHitCollider(Blow blow, Collider& collider) {
  // Contacts can still arrive for a hero that is trashed or has no scene object, so this test
  // comes before any lookup.
  if (IsTrash() || !IsMounted() || !mountedSceneObject) return DamageResult::Pass;
  switch (GameFunctions::GetGameObjectType(&collider)) {
    case GameObjectType::Enemy:
      return OnAttackHitEnemy(blow, FindEntityInParent<EnemyEntity>(&collider), &collider);
    case GameObjectType::EnemyAttack:
      return OnAttackHitAttack(blow, FindEntityInParent<EnemyEntity>(&collider));
    case GameObjectType::EnemyBullet:
      // What becomes of the enemy's bullet is not reported back: the caller gets None either way.
      AttackHitBullet(blow, collider, /*force=*/false);
      return DamageResult::None;
    case GameObjectType::Object:
      // The flag is tested here for objects only; a bullet that touches an enemy goes on to
      // OnAttackHitEnemy whether it has the flag or not.
      if (blow.bullet && blow.bullet->HaveStaticFlag(BulletStaticFlag::NoDamage)) return DamageResult::Pass;
      return OnAttackHitObject(blow, FindEntityInParent<DestroyableEntity>(&collider), &collider);
    default: return DamageResult::Pass;
  }
}

// Narrower than OnAttackHitCollider: enemy bullets are the one thing the shield answers, and
// enemies and objects get Pass. The blow carries both the area and the shield's bullet.
DamageResult PlayerEntity::OnMageShieldHitCollider(AttackArea* area, BulletEntity& bullet,
                                                   Collider& collider) {
  if (IsTrash() || !IsMounted() || !mountedSceneObject) return DamageResult::Pass;
  if (GameFunctions::GetGameObjectType(&collider) != GameObjectType::EnemyBullet) return DamageResult::Pass;
  AttackHitBullet({.area = area, .bullet = &bullet}, collider, /*force=*/false);
  return DamageResult::None;
}

// Parries an enemy's attack with the hero's own, which needs an AttackParryAttack effect. A bullet
// cannot do this and ends with None, while a weapon blow without the effect gets Pass.
DamageResult PlayerEntity::OnAttackHitAttack(Blow blow, EnemyEntity* enemy) {
  if (blow.bullet) return DamageResult::None;
  if (FindEffectsForBulletOrCurrent(EffectTypeNew::AttackParryAttack, blow.bullet).empty()) {
    return DamageResult::Pass;
  }
  // The collider of an attack need not lead back to any enemy.
  if (!enemy) return DamageResult::Pass;
  LogInfo("Attack Parry Attack !");
  // RealParryEnemy goes first, so effects with this timing run once the parry has been dealt with.
  RealParryEnemy(enemy, true);
  Effects().ProcessEffects(EffectTiming::AttackParryAttack, {.target = enemy});
  return DamageResult::Receive;
}

// Turns a knock-back into a wall into a further hit on the enemy. It needs a weapon whose
// hitWallDamageRatio is above 0, and the other body must be an enemy; the base class handles the
// contact in every case.
void PlayerEntity::OnKnockBackOtherToWall(RoleEntity& other, const Contact& contact) {
  RoleEntity::OnKnockBackOtherToWall(other, contact);
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  if (!weapon || weapon->hitWallDamageRatio <= 0) return;
  auto* enemy = dynamic_cast<EnemyEntity*>(&other);
  if (!enemy) return;
  // The ratio takes the place of spreadRatio, and the contact supplies the hit point because an
  // empty blow has no attack area to measure from.
  OnAttackHitEnemy({}, enemy, enemy->GetHurtArea(), weapon->hitWallDamageRatio, &contact);
}

// Adds an entry per hit, so striking one target twice leaves two. Bullets that bulletsInfo does
// not hold are ignored.
void PlayerAmmunition::RecordBulletHit(BulletEntity* bullet, BattleEntity& target) {
  if (!bullet) return;
  const auto found = bulletsInfo.find(Ref<BulletEntity>(bullet));
  if (found == bulletsInfo.end()) return;
  // This time comes from Clock::Time(), not from the level clock behind LevelTime(), so the two
  // should not be compared.
  found->second.hits.push_back({.time = Clock::Time(), .pos = target.Position2D(), .target = &target});
}

// Damage is settled first, and only a hit that landed, or whose result the network has yet to
// tell, goes on to effects, the attack record and the rapier's follow-up. A spreadRatio of 0 marks
// a direct hit; another value marks one derived from it, such as the knock against a wall.
DamageResult PlayerEntity::OnAttackHitEnemy(Blow blow, EnemyEntity* enemy, Collider* enemyCollider,
                                            float spreadRatio, const Contact* wallContact) {
  if (!enemy) {
    LogError("OnAttackHitEnemy enemy null");
    return DamageResult::None;
  }
  if (!blow.bullet) ShowWeaponHitEffect();
  // Only direct hits enter the bullet's history; those with a spread ratio leave it untouched.
  if (blow.bullet && spreadRatio == 0) ammo->RecordBulletHit(blow.bullet, *enemy);

  DamageDealt dealt = MakeDamageToEnemy(blow, *enemy, enemyCollider, spreadRatio);
  if (dealt.result != DamageResult::Receive && dealt.result != DamageResult::NetworkUnknown)
    return dealt.result;
  // The hit is still shown, but with 0 damage, both in the local feedback and in the message sent
  // through the multiplayer syncer.
  if (dealt.result == DamageResult::NetworkUnknown) dealt.damage = 0;

  Vec2 point;
  // The hit point comes from the bullet if there is one, then from the first point of the wall
  // contact, then from the overlap of area and collider. A wall contact without points also ends
  // in the last branch, where the missing area yields the collider's own position.
  if (blow.bullet) {
    point = BulletHitPoint(*this, *blow.bullet, *enemy);
  } else if (wallContact && wallContact->pointCount > 0) {
    point = wallContact->points[0];
  } else {
    point = Vec2(GetAttackAreaContactColliderPoints(blow.area, enemyCollider));
  }
  ShowVfxSfxOnHitEnemy(enemy, ToVec3(point), dealt, blow);

  // An effect's bullet, or one that lands after its action was forgotten, has no record to write to.
  if (const AttackRecord record = GetCurrentAttackStatus()) record->lastHittedEnemy = enemy;
  // Reached by hits that passed the result test above, and only after the record, if there is one,
  // names this enemy.
  TryTriggerRapierSpecialAttack();
  return dealt.result;
}

void PlayerEntity::ShowVfxSfxOnHitEnemy(EnemyEntity* enemy, Vec3 point, const DamageDealt& dealt, Blow blow) {
  const HitTypes types = GetHitTypes(blow);
  // Called once and kept, because the call itself marks the attack as having hit. Asking again for
  // the same blow could turn its first hit into a later one.
  const bool isLater = MarkHitAndCheckIsLater(blow);
  const bool isRange = CheckIsRange(blow);
  // Weapon blows always ask for the slowdown; only a bullet with DontHitPause goes without.
  const bool slow = !(blow.bullet && blow.bullet->HaveProperty(BulletPropertyKey::DontHitPause));
  // A melee hit always shakes. A ranged one does so only if the enemy is dead by now, which works
  // because the damage was dealt before this method is called.
  const bool shake = !(isRange && enemy && !enemy->IsDead());
  const OneWeaponTypeSetting* weapon = _currentWeaponSetting;
  OnFightFeedback(HitFeedback{.pos = Vec2(point),
                              .actionType = types.action,
                              .damageType = types.damage,
                              .hitStopType = types.hitStop,
                              .damage = dealt.damage,
                              .flash = true,
                              .timeSlow = slow,
                              .shake = shake,
                              .isRange = isRange,
                              .hue = weapon ? weapon->hitEffectHue : Color::Clear(),
                              .isLaterHit = isLater,
                              .isForceKill = dealt.isForceKill,
                              .hitTextType = dealt.critical == CriticalLevel::M   ? HitEffectActionType::M
                                             : dealt.critical == CriticalLevel::L ? HitEffectActionType::L
                                                                                  : HitEffectActionType::S,
                              .dontShowVfx = dealt.isParried});
  // Ranged hits send a second notice that picks the pause. The trail's hit stop type has priority,
  // and Default means that it has none, so the action type decides.
  if (isRange) {
    const HitEffectActionType pauseType =
        types.hitStop != HitEffectActionType::Default ? types.hitStop : types.action;
    OnFightFeedback(RangeHitPauseNotice{DataManager::Instance().GetHitEffectSetting(pauseType, types.damage),
                                        true, isLater, blow.bullet, blow.area, enemy});
  }
  // An id of -1 stands for a hit without an enemy.
  if (multiplayer) {
    multiplayer->DoSomething(RoleAction::ShowDamageText, enemy ? enemy->id : -1, dealt.damage,
                             static_cast<int>(types.action), point.x, point.y);
  }
  if (!enemy) return;

  AudioUseType sound = types.audio;
  // A sound chosen by the skill or combo is kept; the damage type decides only when neither named
  // one.
  if (sound == AudioUseType::None) {
    sound =
        types.damage == HitEffectDamageType::Impact ? AudioUseType::HitEnemyImpact : AudioUseType::HitEnemy;
  }
  // Metal replaces just two sounds. A plain hit goes from HitEnemy to HitEnemyMetal, while
  // HitEnemyImpact or a skill's own sound plays unchanged.
  if (enemy->HaveStaticFlag(ObjectStaticFlag::SurfaceMetal)) {
    if (sound == AudioUseType::AttackShieldHit) sound = AudioUseType::AttackShieldHitMetal;
    if (sound == AudioUseType::HitEnemy) sound = AudioUseType::HitEnemyMetal;
  }
  AudioManager::PlayRandomSfx(sound, enemy->Position2D());

  // A ghost is heard when struck but shows neither ice nor blood, so this return has to stay below
  // the sound.
  if (enemy->HaveDynamicFlag(ObjectDynamicFlag::Ghost)) return;
  if (enemy->HaveEffect(EffectTypeNew::Frozen)) {
    if (ObjectsManager* objects = ObjectsManager::Instance()) {
      objects->CreateObject(ResType::PrefabOtherEffect, "IceHitEffect2", point);
    }
  } else {
    // The second value points from the hero to the enemy. The last is true for LightAttack alone,
    // not for LightAttackLarge.
    OnFightFeedback(BloodSplashNotice{enemy, enemy->Position2D() - Position2D(),
                                      types.action == HitEffectActionType::LightAttack});
  }
}

// Finds what the blow came from, then derives its types from that. A weapon blow is judged by what
// the hero is doing now, a bullet by the record of its launch, since the hero may have moved on
// before it lands. A skill outranks an effect, and an effect outranks a combo.
PlayerEntity::HitTypes PlayerEntity::GetHitTypes(Blow blow) const {
  HitTypes types;
  const SkillDataNew* skill = nullptr;
  const EffectStatus* originEffect = nullptr;
  Combo combo = nullptr;
  if (!blow.bullet) {
    if (_status == RoleState::Attack) combo = currentUsingCombo;
    if (_status == RoleState::Skill && usingSkillState) skill = usingSkillState->Data();
  } else if (const BulletInfo* info = ammo->FindBulletInfo(blow.bullet)) {
    if (info->fromSkill) skill = info->fromSkill->Data();
    originEffect = info->fromEffect.Get();
    // The attack that fired the bullet may already be gone from the table; the combo then stays
    // empty and the defaults hold.
    if (const auto found = attackState->attackIdStatus.find(info->fromAttackId);
        found != attackState->attackIdStatus.end() && found->second) {
      combo = found->second->comboSetting;
    }
  }
  // The weapon's type is the starting value. A skill keeps it, an effect replaces it with Magic,
  // and a combo replaces it only with a type other than Default.
  if (_currentWeaponSetting) types.damage = _currentWeaponSetting->hitEffectType;
  if (skill) {
    types.action =
        skill->HasFlag(SkillFlag::Ultra) ? HitEffectActionType::UltraSkill : HitEffectActionType::NormalSkill;
    if (skill->audioHit != AudioUseType::None) types.audio = skill->audioHit;
  } else if (originEffect) {
    types.damage = HitEffectDamageType::Magic;
    types.action = HitEffectActionType::LightAttack;
  } else if (combo) {
    if (combo->hitEffectType != HitEffectDamageType::Default) types.damage = combo->hitEffectType;
    // A charge is heavy, and a combo that ends a chain is the large light attack. For example, num
    // 3 with no nextCombos gives LightAttackLarge, but num 1 with none gives LightAttack, because
    // a single blow is no finisher.
    if (combo->type == WeaponComboType::Charge) {
      types.action = HitEffectActionType::HeavyAttack;
    } else if (!combo->nextCombos.empty() || combo->num <= 1) {
      types.action = HitEffectActionType::LightAttack;
    } else {
      types.action = HitEffectActionType::LightAttackLarge;
    }
    if (combo->hitAudioType != AudioUseType::None) types.audio = combo->hitAudioType;
  }
  // Applied last and apart from the branches above, so a trail sets the hit stop whether the blow
  // came from a skill, an effect or a combo.
  if (const SwordTrailAutoEntity* trail = TrailOf(blow.area)) types.hitStop = trail->HitType;
  return types;
}

// Tells whether the attack had already hit something, and marks it if not. When one swing strikes
// three enemies, the first call returns false and the next two true, unless the area reports its
// own first hit. Without a valid id or a record the answer is false and nothing is marked.
bool PlayerEntity::MarkHitAndCheckIsLater(Blow blow) {
  const int attackId = blow.bullet ? GetAttackId(blow.area, blow.bullet) : attackState->_attackId;
  if (attackId < 1) return false;
  // A lookup must not bring a record into being, or a forgotten attack would come back and count
  // this hit as its first.
  const AttackRecord record = GetAttackStatus(attackId, /*dontCreate=*/true);
  if (!record) return false;
  if (!record->haveHit) {
    record->Hit();
    return false;
  }
  return !(blow.area && blow.area->IsCurrentFirstHit);
}

bool PlayerEntity::CheckIsRange(Blow blow) const {
  if (blow.bullet) return true;
  // A wave trail makes the blow ranged even when the weapon itself is not.
  if (const SwordTrailAutoEntity* trail = TrailOf(blow.area); trail && trail->IsWave()) return true;
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  return weapon && weapon->isRanged;
}

Color PlayerEntity::HitEffectHue() const {
  return _currentWeaponSetting ? _currentWeaponSetting->hitEffectHue : Color::Clear();
}

void PlayerEntity::ShowWeaponHitEffect() {
  const float now = hero::LevelTime();
  if (lastShowWeaponHitTime != now) lastShowWeaponHitTime = now;
}

void PlayerEntity::HideWeaponHitEffect() {}

void PlayerEntity::NetworkTriggerPassive(int /*effectId*/) {}

void PlayerEntity::OnSubAreaCollideWithWall(CollideWallArea& /*wallArea*/) {}

void PlayerEntity::TryAddToTouchingList(Collider& collider, RoleEntity* otherRole, bool isSameHeight) {
  RoleEntity::TryAddToTouchingList(collider, otherRole, isSameHeight);
}

// Estimates where the area touches the target, from best to roughest: the target's position if the
// attack covers it, the point where a ray meets the attack, the middle of the attack's polygon,
// and finally the target's position again. Without a target it gives the area's position, and
// without either the hero's.
Vec3 PlayerEntity::GetAttackAreaContactColliderPoints(AttackArea* area, Collider* target) {
  if (!area && !target) return Position();
  if (!target) return area->GetTransform().Position();
  const Vec2 targetPos = target->GetTransform().Position2D();
  const bool wasEnabled = target->IsEnabled();
  // The target is switched on for the overlap query alone and put back straight after it, so a
  // disabled collider does not stay active.
  if (!wasEnabled) target->SetEnabled(true);
  std::vector<Collider*> found;
  Physics::OverlapCollider(*target, QueryFilter(Layers::Mask({"PlayerAttack"})), found);
  if (!wasEnabled) target->SetEnabled(false);
  if (found.size() > kContactProbes) found.resize(kContactProbes);
  for (Collider* probe : found) {
    // Compares scene objects rather than colliders, so any collider on the area's object will do.
    // With no area nothing matches, and the loop runs out to the target's position.
    if (!area || &probe->Object() != &area->Object()) continue;
    if (probe->OverlapsPoint(targetPos)) return ToVec3(targetPos);
    auto* polygon = dynamic_cast<PolygonCollider*>(probe);
    // Other shapes have no vertices to average, so they fall through to the target's position.
    if (!polygon) break;
    Vec2 mean{0};
    int count = 0;
    // Averages the vertices of all paths in local space, and only then adds the offset and
    // transforms the result. Corners at (0, 0), (2, 0), (2, 2) and (0, 2) give (1, 1).
    for (const std::vector<Vec2>& path : polygon->Paths()) {
      for (Vec2 vertex : path) {
        mean += vertex;
        ++count;
      }
    }
    // A polygon without vertices would divide by zero; its mean stays at 0 and the offset alone
    // places it.
    if (count > 0) mean /= static_cast<float>(count);
    mean = polygon->GetTransform().TransformPoint(mean + polygon->Offset());
    const Vec2 towards = mean - targetPos;
    // The target's position lies outside the probe here, so a ray towards the middle looks for the
    // side of the attack that faces the target.
    const std::optional<CastHit> hit = Physics::Raycast(targetPos, Normalized(towards), Length(towards),
                                                        QueryFilter(Layers::Mask({"PlayerAttack"})));
    return ToVec3(hit ? hit->point : mean);
  }
  return ToVec3(targetPos);
}

// Deals the blow to a destroyable. With noHitEffects only the damage remains: sound, feedback and
// the bullet's record are all left out.
DamageResult PlayerEntity::OnAttackHitObject(Blow blow, DestroyableEntity* object, Collider* collider,
                                             float spreadRatio, bool noHitEffects) {
  if (!object) return DamageResult::None;
  if (!blow.bullet && !noHitEffects) ShowWeaponHitEffect();
  int damage = Attack();
  // Rounded down: an attack of 15 at a ratio of 0.5 deals 7. A ratio of 0 means a direct hit and
  // keeps the full attack.
  if (spreadRatio > 0) damage = FloorToInt(damage * spreadRatio);
  if (!noHitEffects) {
    if (const AudioUseType sound = object->Settings().hitAudioType; sound != AudioUseType::None) {
      AudioManager::PlayRandomSfx(sound, object->Position2D());
    }
  }
  const DamageResult result = object->TakeDamage(
      damage, {.freezeTime = kObjectFreezeTime, .freezeLevel = kObjectFreezeLevel, .isKnockBack = true});
  // Leaving here also keeps the attack from being marked as having hit, since that happens in
  // MarkHitAndCheckIsLater below.
  if (noHitEffects) return result;

  Vec2 point;
  if (blow.bullet) {
    // A spread hit is placed on the object itself, because the bullet's tip is where the direct
    // hit was.
    point = spreadRatio != 0 ? object->Position2D() : BulletHitPoint(*this, *blow.bullet, *object);
    if (spreadRatio == 0) ammo->RecordBulletHit(blow.bullet, *object);
  } else {
    point = Vec2(GetAttackAreaContactColliderPoints(blow.area, collider));
  }
  const HitTypes types = GetHitTypes(blow);
  // Objects and enemies share the attack's mark, so a swing that strikes a crate first can have
  // its next enemy counted as a later hit.
  const bool isLater = MarkHitAndCheckIsLater(blow);
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  OnFightFeedback(HitFeedback{.pos = point,
                              .actionType = types.action,
                              .damageType = types.damage,
                              .hitStopType = types.hitStop,
                              .flash = true,
                              .timeSlow = true,
                              .isRange = blow.bullet != nullptr || (weapon && weapon->isRanged),
                              .hue = HitEffectHue(),
                              .isLaterHit = isLater});
  if (const AssetRef<Template> look = object->Settings().hitEffectPrefab;
      look && ObjectsManager::Instance()) {
    if (RenderObject* effect = ObjectsManager::Instance()->CreateObject(PrefabInfo(look), ToVec3(point))) {
      // Takes over the object's scale, so the effect grows and shrinks with what was struck.
      effect->GetTransform().SetLocalScale(object->LocalScale());
    }
  }
  return result;
}

void PlayerEntity::TryHitDestroyable(Collider& collider, int overrideDamage) {
  if (GameFunctions::GetGameObjectType(&collider) != GameObjectType::Object) return;
  TryHitDestroyable(FindEntityInParent<DestroyableEntity>(&collider), overrideDamage);
}

// An overrideDamage below 1 means that none was given, and the hero's attack is used.
void PlayerEntity::TryHitDestroyable(DestroyableEntity* object, int overrideDamage) {
  if (!object) return;
  int damage = overrideDamage >= 1 ? overrideDamage : Attack();
  object->TakeDamage(
      damage, {.freezeTime = kObjectFreezeTime, .freezeLevel = kObjectFreezeLevel, .isKnockBack = true});
  // Lets the hero run on through what he breaks. With a lastVelocity of length 10 the kept speed
  // is 8: a hero slowed to 3 is set back to 8, but one still moving at 9 is left alone. An object
  // that survives stops him as usual.
  const Vec2 kept = lastVelocity * kKeptSpeedOnBreaking;
  if (object->IsDead() && LengthSquared(kept) > LengthSquared(GetVelocity())) {
    SetTargetVelocity(kept, DragType::Default, AccType::Replace);
  }
}

// Rolls for the weapon's magic after the base class has had its turn. A type that is already
// triggering stays in place, and the weapon's magic is then kept only as the original type.
DamageType PlayerEntity::TryTriggerDamageType() {
  RoleEntity::TryTriggerDamageType();
  const std::shared_ptr<ItemData> weapon =
      data && data->Equipping() ? data->Equipping()->CurrentWeapon() : nullptr;
  // A rate of 1 or more triggers without a draw. At 0.25, a draw of 0.2 triggers and one of 0.3
  // does not.
  if (weapon && weapon->equipData &&
      (weapon->equipData->magicTriggerRate >= 1 || Random::Value() < weapon->equipData->magicTriggerRate)) {
    if (trigerringDamageType == DamageType::None) {
      trigerringDamageType = weapon->equipData->weaponMagic;
      triggerringWeaponDamageRatio = weapon->equipData->magicTriggerRate;
      isTrigerringDamageTypeByEffect = false;
    }
    originalDamageType = weapon->equipData->weaponMagic;
    originalWeaponDamageRatio = weapon->equipData->magicTriggerRate;
  }
  // Looked up after the roll and even when it fails, so that both settings match the types as they
  // now stand.
  nextWeaponMagicSetting = MagicSettingOf(trigerringDamageType);
  originalWeaponMagicSetting = MagicSettingOf(originalDamageType);
  return trigerringDamageType;
}

// A type triggered by an effect comes first, but only during an attack or skill and never for an
// area that belongs to a bullet. Next comes the area's own type, where None and All count as
// undecided, and then the weapon's. With no weapon the undecided value is returned as it is.
DamageType PlayerEntity::OnGetWeaponDamageType(AttackArea& area) const {
  const bool partOfBullet = FindEntityInParent<BulletEntity>(&area.Object()) != nullptr;
  if ((IsAttacking() || _status == RoleState::Skill) && !partOfBullet && isTrigerringDamageTypeByEffect &&
      trigerringDamageType != DamageType::None) {
    return trigerringDamageType;
  }
  const DamageType own = area.DefaultDamageType();
  if (own != DamageType::None && own != DamageType::All) return own;
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  return weapon ? weapon->damageType : own;
}

bool PlayerEntity::IsBowArrowDamage(AttackArea* area) const {
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  return area && weapon && weapon->type == WeaponType::Bow &&
         FindEntityInParent<BulletEntity>(&area->Object());
}

bool PlayerEntity::IsBowSpecialDamage(AttackArea* area) const {
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  // An arrow and the bow's special can both come from a bow; the area's Melee type, together with
  // the record's action type below, picks out the special.
  if (!area || !weapon || weapon->type != WeaponType::Bow || area->DefaultDamageType() != DamageType::Melee) {
    return false;
  }
  const AttackRecord record = GetCurrentAttackStatus();
  return record && record->type == AttackActionType::CharacterSpecial;
}

void PlayerEntity::ContactEnter(const Contact& contact) {
  // Comes before the base class handles the contact. Only a roll or an active sysCommander breaks
  // things by touch; ordinary walking does not.
  if ((IsRolling() || sysCommander) && contact.other) TryHitDestroyable(*contact.other);
  RoleEntity::ContactEnter(contact);
  // Having an aiCommander is not enough: it hears of the contact only while it is the commander in
  // charge.
  if (aiCommander && commander.get() == static_cast<IRoleCommander*>(aiCommander.get())) {
    aiCommander->OnCollisionEnterOrStay(contact);
  }
}

// While the hero is parrying, touching an enemy parries it, provided that its commander is in the
// RealAttack state at that moment.
void PlayerEntity::TriggerEnter(Collider& other) {
  RoleEntity::TriggerEnter(other);
  if (_status != RoleState::Parry) return;
  EnemyEntity* enemy = FindEntityInParent<EnemyEntity>(&other);
  if (!enemy || !enemy->usingAiCommander || enemy->usingAiCommander->Status() != AIState::RealAttack) return;
  // The cooldown reset and the effect belong to the first parry of this enemy; a repeated contact
  // skips them but still reaches RealParryEnemy.
  if (!defence->IsParriedAlready(enemy->mountedSceneObject)) {
    const SkillPtr special = GetCharacterSpecialSkill();
    const SkillDataNew* skill = special ? special->Data() : nullptr;
    if (skill && (skill->HasAction(SkillActionFlag::SpecialDefend) ||
                  skill->HasAction(SkillActionFlag::SpecialParry))) {
      special->ClearCD();
    }
    // Placed halfway between the two: with the hero at (0, 0) and the collider at (4, 0), the
    // effect appears at (2, 0).
    if (!defence->parryShowed)
      ShowDefendEffect(true, false, (other.GetTransform().Position2D() + Position2D()) * 0.5f);
  }
  RealParryEnemy(enemy, true);
}

}  // namespace game
