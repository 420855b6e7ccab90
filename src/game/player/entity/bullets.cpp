// Every bullet a hero fires: which template, how large, from where, with which callbacks, and the record of
// what made it, kept until the bullet and its hits are done.
#include "engine/core/log.h"
#include "game/combat/bullets/bullet.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/fx/skill_effect_entity.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/views/player.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/follow_position.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

// Tells whether a bullet template of this name can be had, by asking the resource manager for it
// and testing for null.
bool BulletResourceExists(const std::string& name) {
  return ResourceManager::GetResource<Template>(ResType::PrefabBullet, name) != nullptr;
}

}  // namespace

// Gives null for a null bullet and for one without a record. The result points into bulletsInfo,
// so don't hold it across anything that may add or erase records.
const BulletInfo* PlayerAmmunition::FindBulletInfo(BulletEntity* bullet) const {
  if (!bullet) return nullptr;
  const auto found = bulletsInfo.find(Ref<BulletEntity>(bullet));
  return found == bulletsInfo.end() ? nullptr : &found->second;
}

// Tries the skeleton's shoot point of this index, then the object's own shoot position, and last
// the hero's transform, so an index past the end still yields a place. A negative index skips the
// skeleton.
Transform& PlayerEntity::GetShootPosTrans(int index) {
  if (skeletonSprite && index >= 0) {
    const SkeletonSprite::Anchors* points = skeletonSprite->FindAndCreateShootPoses();
    if (points && static_cast<int>(points->size()) > index && (*points)[index]) return *(*points)[index];
  }
  if (SceneObject* shootPos = GetPropertyGameObject(ObjectPropertyKey::GoShootPos))
    return shootPos->GetTransform();
  return *mountedTransform;
}

// Joins the weapon's suffix and the role's, weapon first: "_A" and "_B" give "_A_B". If the weapon
// has none for this kind of attack, the role's result is passed on as it is, which may be no value
// at all.
std::optional<std::string> PlayerEntity::TryOverrideTrailAndBulletSuffix(bool asTrigger, bool affectByEffect,
                                                                         SwordTrailRenderType forAttackType) {
  const std::optional<std::string> roleSuffix =
      RoleEntity::TryOverrideTrailAndBulletSuffix(asTrigger, affectByEffect, forAttackType);
  const OneWeaponTypeSetting* setting = CurrentWeaponSetting();
  if (!setting) return roleSuffix;
  std::string weaponSuffix;
  switch (forAttackType) {
    case SwordTrailRenderType::Punch: weaponSuffix = setting->attackPunchSuffix; break;
    case SwordTrailRenderType::Stab: weaponSuffix = setting->attackStabSuffix; break;
    case SwordTrailRenderType::None: weaponSuffix = setting->attackTrailSuffix; break;
    default: break;
  }
  if (weaponSuffix.empty()) return roleSuffix;
  return roleSuffix ? weaponSuffix + *roleSuffix : weaponSuffix;
}

// Chooses the bullet of a normal attack: a replacing effect first, then the weapon's bullet by
// name, then the weapon's prefab. A hero without weapon settings gets an unset PrefabInfo, for
// which CastBullet makes nothing.
PrefabInfo PlayerEntity::GetAttackBulletPrefabInfo(bool asTrigger, bool affectByEffect) {
  const std::string suffix =
      TryOverrideTrailAndBulletSuffix(asTrigger, affectByEffect, SwordTrailRenderType::None).value_or("");
  if (EffectStatus* replace = Effects().TryTriggerOneEffectByType(EffectTypeNew::AttackReplaceBullet)) {
    // An effect that triggers but carries no data or no prefab falls through to the weapon's own
    // bullet.
    if (replace->data) {
      if (AssetRef<Template> prefab = replace->data->GetPrefab(EffectPrefabType::ReplaceCasting)) {
        return PrefabInfo(prefab, suffix);
      }
    }
  }
  const OneWeaponTypeSetting* setting = CurrentWeaponSetting();
  if (!setting) return {};
  if (!setting->defaultBulletName.empty()) {
    // The suffixed bullet is used just where such a resource exists; otherwise the plain name
    // below serves, so a suffix can't leave the weapon without its bullet.
    if (!suffix.empty() && BulletResourceExists(setting->defaultBulletName + suffix)) {
      return PrefabInfo(ResType::PrefabBullet, setting->defaultBulletName + suffix);
    }
    return PrefabInfo(ResType::PrefabBullet, setting->defaultBulletName);
  }
  return PrefabInfo(setting->defaultBulletPrefab);
}

// Works out the start and hands over to the full CastBullet. A bullet born from another starts at
// the parent's hit point with the parent's angles; if there is no parent, or it is gone, the
// hero's first shoot position and angles are used. The angle is added to z, so a parent at 90 with
// an angle of 15 fires at 105.
BulletEntity* PlayerEntity::CastBullet(const PrefabInfo& prefab, BattleEntity* target,
                                       const BulletOrigin& origin, float angle) {
  Vec3 position;
  Vec3 angles;
  if (BulletEntity* parent = origin.fromBullet.Get()) {
    position = Vec3(parent->GetHitPoint(), 0);
    angles = parent->EulerAngles();
  } else {
    position = GetShootPosTrans(0).Position();
    angles = EulerAngles();
  }
  angles.z += angle;
  return CastBullet(prefab, position, angles, target, origin, /*createOnly=*/false);
}

// Creates the object, scales it, and prepares it through InitCastingBullet if it is a bullet. A
// null result does not mean that nothing appeared: a prefab whose entity is not a BulletEntity is
// created and scaled, and stays in the world, but gets no record and no callbacks.
BulletEntity* PlayerEntity::CastBullet(const PrefabInfo& prefab, Vec3 position, Vec3 angles,
                                       BattleEntity* target, const BulletOrigin& origin, bool createOnly) {
  ObjectsManager* objects = ObjectsManager::Instance();
  // A weapon without a default bullet shoots nothing at all.
  RenderObject* view = objects && prefab.IsSet() ? objects->CreateObject(prefab, position) : nullptr;
  RenderEntity* made = view ? view->entity.Get() : nullptr;
  if (!made) return nullptr;

  // Of several scaling effects a single one counts, picked by its ratio; they are not multiplied
  // together.
  const EffectStatus* scaling =
      Effects().TryTriggerTopEffectByType(EffectTypeNew::BulletScale, EffectParameter::EffectRatio);
  const float ratio = scaling ? scaling->GetFloat(EffectParameter::EffectRatio) : 1;
  const SkillDataNew* skill = origin.fromSkill ? origin.fromSkill->Data() : nullptr;
  const float skillScale = skill && skill->HasParam(SkillParameter::PrefabScale)
                               ? origin.fromSkill->GetFloat(SkillParameter::PrefabScale)
                               : 1;
  auto* visual = dynamic_cast<SkillEffectEntity*>(made);
  // A SkillEffectEntity takes the skill's scale through its own Scale and the effect's ratio as
  // local scale. Other entities get the product as local scale: ratio 1.5 and skill scale 2 make
  // 3.
  if (visual) {
    visual->Scale(skillScale);
    visual->SetLocalScale(Vec3(ratio));
  } else {
    made->SetLocalScale(Vec3(ratio * skillScale));
  }

  auto* bullet = dynamic_cast<BulletEntity*>(made);
  if (!bullet) return nullptr;
  if (isTrigerringDamageTypeByEffect) bullet->OverrideDamageType = trigerringDamageType;
  ammo->PlayCastSound(*bullet, createOnly);
  if (const EffectStatus* area = Effects().TryTriggerOneEffectByType(EffectTypeNew::BulletAttackArea)) {
    // Stretches x alone, on top of the scale set above, so it has to come after it: a local scale
    // of 3 with ratio 1.2 becomes 3.6 in x and stays 3 in y and z.
    Vec3 scale = bullet->LocalScale();
    scale.x *= area->GetFloat(EffectParameter::EffectRatio);
    bullet->SetLocalScale(scale);
  }
  // A link needs something to tie to, so a missing target is looked up here, before Init receives
  // it. It may still be null afterwards.
  if (!target && bullet->Type() == BulletType::Link) target = ammo->FindLinkTarget(*bullet);
  InitCastingBullet(*bullet, position, angles, target, origin, createOnly);
  return bullet;
}

// Decides whether the shot is heard. A bullet with MaxSpeed passes in any case; one with Speed
// passes if it has no start sound of its own, which would otherwise play twice over; the rest stay
// silent here.
void PlayerAmmunition::PlayCastSound(BulletEntity& bullet, bool createOnly) {
  const bool hasStartSound = bullet.View().audioStart != AudioUseType::None;
  if (!((!hasStartSound && bullet.HaveProperty(BulletPropertyKey::Speed)) ||
        bullet.HaveProperty(BulletPropertyKey::MaxSpeed))) {
    return;
  }
  if (createOnly) {
    // A bullet that is created but not yet sent off uses the cast sound of the skill in use,
    // played at the bullet's place. Without such a sound nothing plays.
    const SkillDataNew* skill = hero.usingSkillState ? hero.usingSkillState->Data() : nullptr;
    if (skill && skill->audioCast != AudioUseType::None)
      hero.PlayAudioAtPosition(skill->audioCast, bullet.Position());
  } else {
    hero.PlayAudioFollow(AudioUseType::BowShot, 1, bullet.mountedTransform.Get());
  }
}

// Runs the hero's lock with the bullet's LimitDistance as range and then reads the outcome from
// lockOn, so the call must come first. A locked bullet goes before an enemy, and an enemy before
// an object; with none of them the result is null.
BattleEntity* PlayerAmmunition::FindLinkTarget(BulletEntity& bullet) {
  hero.CheckLocking(
      {.range = bullet.GetPropertyFloat(BulletPropertyKey::LimitDistance), .forBullet = &bullet});
  if (lockOn.lockingBullet) return lockOn.lockingBullet.Get();
  if (lockOn.lockingEnemy) return lockOn.lockingEnemy.Get();
  return lockOn.lockingObj.Get();
}

// Takes a fresh bullet from placed to flying. The order matters: Init gives it its place, the
// record must exist before effects and callbacks can ask what made the bullet, and Go comes last,
// when everything is in place. With createOnly the bullet is ready and recorded but has not been
// started.
void PlayerEntity::InitCastingBullet(BulletEntity& bullet, Vec3 position, Vec3 angles, BattleEntity* target,
                                     const BulletOrigin& origin, bool createOnly, Vec2 targetPos) {
  bullet.Init({.position = position,
               .angles = angles,
               .team = team,
               .target = target,
               .caster = this,
               .fromBullet = origin.fromBullet.Get(),
               .targetPos = Vec3(targetPos, 0)});
  if (const AssetRef<Template> flash =
          bullet.GetPropertyAssetReference(BulletPropertyKey::GameObjectFlashPrefab)) {
    // Comes after Init because a bullet without a flash position uses its own position for the
    // flash.
    const SceneObject* at = bullet.GetPropertyGameObject(BulletPropertyKey::GameObjectFlashPos);
    ResourceManager::CreateFromPrefab(
        PrefabInfo(flash), at ? at->GetTransform().Position() : bullet.Position(), true, bullet.Rotation());
  }
  // A laser hangs on the hero's transform, so it moves and turns with the hero.
  if (bullet.Type() == BulletType::Laser) bullet.SetParent(mountedTransform.Get());
  // Must come before the CastingBullet effects below, which can reach this bullet, and before it
  // can hit or end, since those paths look its record up.
  ammo->RecordBullet(bullet, origin);

  const SkillState* skill = origin.fromSkill.get();
  const SkillDataNew* skillData = skill ? skill->Data() : nullptr;
  // Given just to bullets fired directly by the skill. One that comes from another bullet is left
  // out, even though its record may inherit the same skill.
  if (skillData && !origin.fromBullet && skillData->HasParam(SkillParameter::EffectAtBullet)) {
    float time = -1;
    // The duration meant for the bullet goes before the general one. With neither, -1 is passed
    // on.
    if (skillData->HasParam(SkillParameter::DurationEffectToBullet)) {
      time = skill->GetFloat(SkillParameter::DurationEffectToBullet);
    } else if (skillData->HasParam(SkillParameter::DurationEffect)) {
      time = skill->GetFloat(SkillParameter::DurationEffect);
    }
    bullet.AddEffect(skill->GetInt(SkillParameter::EffectAtBullet),
                     {.level = skill->Level(), .timeOverride = time});
  }
  SetBulletCallbacks(bullet);
  if (auto* follower = bullet.GetViewComponent<FollowPosition>()) {
    follower->follow = mountedTransform;
    // A bullet that follows the hero starts at the hero's position, whatever position Init was
    // given.
    bullet.MoveTo(Position());
  }
  const float pushBack = bullet.GetPropertyFloat(BulletPropertyKey::PushBackCaster);
  if (pushBack > 0) MoveTo(Vec2(position) - Direction() * pushBack);
  Effects().ProcessEffects(EffectTiming::CastingBullet, {.target = &bullet,
                                                         .fromSkill = origin.fromSkill.get(),
                                                         .fromEffect = origin.fromEffect.Get(),
                                                         .attacker = mountedSceneObject.Get(),
                                                         .attackBullet = &bullet});
  const bool steered = bullet.HaveStaticFlag(BulletStaticFlag::PlayerControl) ||
                       bullet.HaveProperty(BulletPropertyKey::PlayerControlAttack);
  // A bullet enters the controlled list only if a skill fired it and it is either steered by the
  // player or a thrown weapon of a CastWeapon skill. The search before adding keeps it from being
  // listed twice.
  if (skillData && ((skillData->HasAction(SkillActionFlag::CastWeapon) &&
                     bullet.HaveStaticFlag(BulletStaticFlag::ThrowedWeapon)) ||
                    steered)) {
    if (std::ranges::find(controllingBullets, Ref<BulletEntity>(&bullet)) == controllingBullets.end()) {
      controllingBullets.emplace_back(&bullet);
    }
  }
  if (bullet.HaveStaticFlag(BulletStaticFlag::ChildOfCaster)) bullet.SetParent(mountedTransform.Get());
  if (AttackArea* area = bullet.GetAttackArea()) {
    area->IsDamageTypeFromFixedWeaponMagic =
        area->GetDamageType() == originalDamageType && originalWeaponDamageRatio >= 1;
  } else {
    LogWarning("bullet has not GetAttackArea {}", bullet.Name());
  }
  if (!createOnly) bullet.Go();
}

// Keeps the first record of a bullet; a second call for the same one changes nothing. The record
// holds where the bullet came from, filled up from its parent's record and the current attack.
void PlayerAmmunition::RecordBullet(BulletEntity& bullet, const BulletOrigin& origin) {
  const Ref<BulletEntity> key(&bullet);
  if (bulletsInfo.contains(key)) return;
  BulletInfo info;
  // Copies the origin part of the record alone; the fields that BulletInfo adds are set one by one
  // below.
  static_cast<BulletOrigin&>(info) = origin;
  info.bullet = key;
  info.id = bullet.id;
  info.createTime = hero::LevelTime();
  if (const BulletInfo* parent = FindBulletInfo(origin.fromBullet.Get())) {
    // Skill and effect are inherited where the child has none of its own, whereas the parent's
    // attack id wins outright. An explosion with id 0 from a bullet of attack 7 is recorded under
    // 7, and so would be one that came with id 9.
    if (!info.fromSkill) info.fromSkill = parent->fromSkill;
    if (!info.fromEffect) info.fromEffect = parent->fromEffect;
    if (parent->fromAttackId >= 1) info.fromAttackId = parent->fromAttackId;
  }
  // A bullet with no attack yet belongs to the one in progress. One made by an effect is excluded
  // and keeps 0, so it isn't bound to an attack that did not fire it.
  if (!info.fromEffect && info.fromAttackId == 0) info.fromAttackId = attackState._attackId;
  // Read out before info is moved into the map.
  const int attackId = info.fromAttackId;
  bulletsInfo.insert_or_assign(key, std::move(info));
  if (attackId > 0) hero.BindBulletToAttackId(bullet, attackId);
}

// Ties the bullet's events to the hero. A bullet may outlast the hero, so each callback tests self
// first; with the hero gone, a hit gives None, a search for a target gives null, and the others do
// nothing.
void PlayerEntity::SetBulletCallbacks(BulletEntity& bullet) {
  const Ref<PlayerEntity> self(this);
  bullet.OnHitCollider = [self](AttackArea* area, BulletEntity& hitting, Collider& collider) {
    return self ? self->OnAttackHitCollider({.area = area, .bullet = &hitting}, collider)
                : DamageResult::None;
  };
  bullet.OnStartDestroyBullet = [self](BulletEntity& ending) {
    if (self) self->OnBulletStartDestroy(ending);
    return false;
  };
  bullet.OnEndDestroyBullet = [self](BulletEntity& ended) {
    if (self) self->OnBulletEndDestroy(ended);
  };
  bullet.OnFindTargetToTrace = [self](BulletEntity& tracing, float range, bool nearest) -> BattleEntity* {
    return self ? self->OnBulletFindTarget(tracing, range, nearest) : nullptr;
  };
  bullet.OnBulletStateChanging = [self](BulletEntity& changing, BulletState next) {
    if (self) self->OnBulletStateChanging(changing, next);
  };
}

// A tracing bullet looks for its next target around itself, as the hero's lock would from there.
BattleEntity* PlayerEntity::OnBulletFindTarget(BulletEntity& bullet, float range, bool /*isGetNearest*/) {
  return CheckLocking({.pivot = bullet.Position2D(), .range = range, .forBullet = &bullet});
}

// Runs while the bullet's record is still there, which the explosion needs: it is cast with
// nothing but its parent as origin, and RecordBullet takes skill, effect and attack id from the
// parent's record.
void PlayerEntity::OnBulletStartDestroy(BulletEntity& bullet) {
  if (const AssetRef<Template> explosion =
          bullet.GetPropertyAssetReference(BulletPropertyKey::GameObjectExplodePrefab)) {
    CastBullet(PrefabInfo(explosion), nullptr, {.fromBullet = &bullet});
  }
  // Looked up after the cast above, because that may add a record to the map this pointer leads
  // into.
  const BulletInfo* info = ammo->FindBulletInfo(&bullet);
  if (info && info->fromSkill && info->fromSkill->Data()) ReleaseCatching(info->fromSkill->Data(), false);
}

void PlayerEntity::OnBulletEndDestroy(BulletEntity& bullet) { ammo->OnBulletEndDestroy(bullet); }

// Marks the object as gone and tries to drop the record. If hits are still waiting to spread, the
// record stays and a later CheckBulletSpread erases it.
void PlayerAmmunition::OnBulletEndDestroy(BulletEntity& bullet) {
  const auto found = bulletsInfo.find(Ref<BulletEntity>(&bullet));
  if (found == bulletsInfo.end()) return;
  const int attackId = found->second.fromAttackId;
  // While the hero is still performing this same attack its record is kept, as more bullets may
  // follow. Once the hero has moved on, the end of a bullet is the moment to check whether the
  // attack is over.
  if (attackId > 0 && !(hero.Status() == RoleState::Attack && attackState._attackId == attackId))
    hero.CheckAttackBulletEnd(attackId);
  // Must be set before the call below, which refuses to erase a record without it.
  found->second.objDestroyed = true;
  TryRemoveBulletInfo(bullet);
}

// Acts at the one moment when a player-controlled attack bullet leaves its flight: it has to be in
// Fly now and the next state has to differ. The animation comes from the weapon held now, which
// need not be the one that fired.
void PlayerEntity::OnBulletStateChanging(BulletEntity& bullet, BulletState next) {
  if (!bullet.HaveProperty(BulletPropertyKey::PlayerControlAttack) || bullet.State != BulletState::Fly ||
      next == BulletState::Fly) {
    return;
  }
  const OneWeaponTypeSetting* setting = CurrentWeaponSetting();
  if (!setting || setting->bulletAnimations.empty()) return;
  if (Ref<ObjectSprite> sprite = bullet.GetSpriteController()) {
    sprite->PlayAnimation(ObjectAnimation::None, {.name = setting->bulletAnimations.front()});
  }
}

void PlayerEntity::BindBulletToAttackId(BulletEntity& bullet, int attackId) {
  // Looks the attack up without creating it, so a late bullet does not bring back an attack whose
  // record has been erased.
  if (const AttackRecord record = GetAttackStatus(attackId, /*dontCreate=*/true)) {
    record->bullets.emplace_back(&bullet);
  }
}

void PlayerEntity::BindBulletToCurrentAttackId(BulletEntity& bullet) {
  if (const AttackRecord record = GetCurrentAttackStatus()) record->bullets.emplace_back(&bullet);
}

// The attack that fired the bullet decides, even if the hero is doing something else by now. If
// the bullet has no record or its attack's record is gone, the current attack stands in, and
// without one the result is None.
AttackActionType PlayerEntity::GetBulletOrCurrentActionType(BulletEntity* bullet) const {
  const BulletInfo* info = ammo->FindBulletInfo(bullet);
  if (info && info->fromAttackId > 0) {
    const auto found = attackState->attackIdStatus.find(info->fromAttackId);
    if (found != attackState->attackIdStatus.end() && found->second) return found->second->type;
  }
  if (const AttackRecord current = GetCurrentAttackStatus()) return current->type;
  return AttackActionType::None;
}

std::vector<Ref<EffectStatus>> PlayerEntity::FindEffectsForBulletOrCurrent(EffectTypeNew type,
                                                                           BulletEntity* bullet) const {
  // Works on a copied list, so the filter below leaves the hero's own effects as they are. Empty
  // references are dropped along with effects that do not fit the action.
  std::vector<Ref<EffectStatus>> found = CopyEffectsByType(type);
  const AttackActionType action = GetBulletOrCurrentActionType(bullet);
  const PlayerPassiveController& effects = Effects();
  std::erase_if(found, [&](const Ref<EffectStatus>& effect) {
    return !effect || !effects.CheckActionMatch(*effect, action);
  });
  return found;
}

bool PlayerEntity::TryRemoveBulletInfo(BulletEntity& bullet) { return ammo->TryRemoveBulletInfo(bullet); }

// Erases the record once two things hold: the object is destroyed, and its hits have been spread
// or need not be. They can come about in either order, so both OnBulletEndDestroy and
// CheckBulletSpread call this, and the later one succeeds. True means that the record was erased.
bool PlayerAmmunition::TryRemoveBulletInfo(BulletEntity& bullet) {
  const auto found = bulletsInfo.find(Ref<BulletEntity>(&bullet));
  if (found == bulletsInfo.end()) return false;
  const BulletInfo& info = found->second;
  if (!dontWaitBulletSpread &&
      std::ranges::any_of(info.hits, [](const AttackHitRecord& hit) { return !hit.spreaded; })) {
    return false;
  }
  if (!info.objDestroyed) return false;
  bulletsInfo.erase(found);
  return true;
}

// Forgets an attack when none of its bullets is alive; those that are dead, trash or gone count as
// ended. An attack without bullets, or an entry without a status, is erased as well.
void PlayerEntity::CheckAttackBulletEnd(int attackId) {
  const auto found = attackState->attackIdStatus.find(attackId);
  if (found == attackState->attackIdStatus.end()) return;
  if (found->second && std::ranges::any_of(found->second->bullets, [](const Ref<BulletEntity>& bullet) {
        return bullet && !bullet->IsDead() && !bullet->IsTrash();
      })) {
    return;
  }
  attackState->attackIdStatus.erase(found);
}

}  // namespace game
