/*
 * Runs an enemy's acting side: its frame and physics steps, its hits, its skills and its attack
 * trails. The frame step decides whether the enemy may think at all, and the AI commander, which
 * may be null, is consulted at many later stages. A trail's contact enters through
 * OnAttackHitCollider, goes on to a filter that takes bullets too, then to DealDamage, and reaches
 * OnDamageDealt when the target received the blow. UseSKill keeps the chosen skill in `usingSkill`
 * and branches on its action flag into the casting helpers.
 */
#include "engine/physics/physics.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_area.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/combat/trails/sword_trail_auto_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/settings/elite_enhance_setting.h"
#include "game/effects/passive_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/game_state.h"
#include "game/foundation/run_context.h"
#include "game/fx/audio/audio_manager.h"
#include "game/fx/skill_effect_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/enemy/enemy_spawn.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr float kPushDragTime = 0.5f;
constexpr float kCopyScatterSpeed = 5;
constexpr float kGapAfterSound = 0.02f;

// What the attack trails of a monster hit, by its side.
constexpr std::string_view TeamPlayerCollideWith[] = {"EnemyTrigger", "EnemyAttack", "Object", "Wall"};
constexpr std::string_view TeamEnemyCollideWith[] = {"PlayerTrigger", "Object", "Wall"};
constexpr float kTrailHitDuration = 0.045f;

// A monster's trail cuts whatever its weapon is made of.
DamageType OnSwordTrailGetDamageType(AttackArea&) { return DamageType::Melee; }

// An attached effect becomes a child of `at` and takes its rotation; otherwise it is left free at
// that position. A skill without a prefab shows nothing, and one without a duration leaves the
// effect its own.
void ShowSkillEffect(const SkillDataNew& skill, RenderEntity& at, bool attached = false) {
  if (skill.prefab.empty()) return;
  const ObjectCreation how =
      attached ? ObjectCreation{.subOfObj = &at, .rotation = at.Rotation()} : ObjectCreation{};
  auto* effect = GetEntity<SkillEffectEntity>(
      ObjectsManager::Instance()->CreateObject(ResType::PrefabSkillEffect, skill.prefab, at.Position(), how));
  if (effect && skill.HasParam(SkillParameter::DurationEffect))
    effect->SetTime(skill.GetFloat(SkillParameter::DurationEffect));
}

void ShowBuffFlash(const RenderEntity& at) {
  ObjectsManager::Instance()->CreateObject(ResType::PrefabSkillEffect, "SkillBuffFlash", at.Position());
  AudioManager::PlayRandomSfx(AudioUseType::SkillBuff, at.Position2D());
}

// The mounted transform is dereferenced, so an entity that is not mounted must take the branch
// that plays at its position.
void PlaySoundOn(const RenderEntity& source, AudioUseType sound) {
  if (sound == AudioUseType::None) return;
  if (source.IsMounted()) {
    AudioManager::PlayRandomSfx(sound, *source.mountedTransform);
  } else {
    AudioManager::PlayRandomSfx(sound, source.Position2D());
  }
}

}  // namespace

// The order of the checks matters. A paused enemy gets only its reduced update, and nothing runs
// before the run reaches the phase after the player has moved. The base update may change the
// enemy's condition, so trash, death and recovery are tested after it; each of them keeps the
// commander and the random sounds from running.
void EnemyEntity::FrameUpdate() {
  if (IsPause()) return UpdateIgnoringSelfPause();
  if (const RunContext* run = RunContext::Current(); !run || !run->InGamePhaseAfterPlayerMoved()) return;
  ProcessTurnCycle();
  RoleEntity::FrameUpdate();
  if (!GameState::IsMultiplayer) multiplayer = nullptr;
  if (IsTrash()) return;
  if (IsDead()) return UpdateDead();
  if (IsInRecovery()) return;
  if (commander) commander->Update();
  UpdateRandomAudio();
}

void EnemyEntity::LateFrameUpdate() {
  RoleEntity::LateFrameUpdate();
  CheckSelfLight(DeltaTime);
}

// Physics needs only the game phase, not the player's first move that FrameUpdate waits for. The
// speed controller's step stands outside the check, so it runs in every phase, and comes last
// because it follows the enemy's own step.
void EnemyEntity::FixedStepUpdate() {
  if (const RunContext* run = RunContext::Current(); run && run->InGamePhase()) {
    RoleEntity::FixedStepUpdate();
    if (usingAiCommander) usingAiCommander->OnFixedUpdate();
  }
  SpeedController::AfterOwnStep(*this);
}

// Counts down to the next idle sound. A negative wait means that none has been drawn yet, so the
// next call draws one.
void EnemyEntity::UpdateRandomAudio() {
  const Enemy& settings = PrefabInstance();
  if (settings.randomAudio == AudioUseType::None || settings.randomAudioIntervalMax <= 0 || !IsMounted())
    return;
  const auto interval = [&] {
    return Random::Looks().Range(settings.randomAudioIntervalMin, settings.randomAudioIntervalMax);
  };
  if (waitForNextAudio < 0) waitForNextAudio = interval();
  waitForNextAudio -= DeltaTime;
  if (waitForNextAudio > 0) return;
  const PlayingSound sound = AudioManager::PlayRandomSfx(settings.randomAudio, *mountedTransform);
  // The clip's length is added so that the interval counts from the end of the sound: an interval
  // of 3 s and a clip of 1.5 s give 4.52 s. If nothing played, -1 makes the next call draw a fresh
  // interval instead of retrying at once.
  waitForNextAudio = sound ? interval() + sound.clipLength + kGapAfterSound : -1;
}

void EnemyEntity::OnCollisionEnterOrStay(const Contact& contact) {
  RoleEntity::OnCollisionEnterOrStay(contact);
  if (usingAiCommander && !IsInRecovery()) usingAiCommander->OnCollisionEnterOrStay(contact);
}

void EnemyEntity::MoveInstant(Vec2 offset) {
  // The probe is a little thinner than the body, or a wall that it merely touches would hold it fast.
  constexpr float kProbeShare = 0.95f;
  const auto wall =
      Physics::CircleCast(Position2D(), Size() * kProbeShare, offset, Length(offset), Layers::Mask({"Wall"}));
  // On a hit the centroid is where the circle's centre stood when it touched the wall. The enemy
  // stops there and the rest of the offset is dropped, without sliding along the wall.
  MoveTo(wall ? wall->centroid : Position2D() + offset);
}

// The callback of the enemy's own trails, hence no bullet. While the enemy has the Hurt effect,
// its trails pass through whatever they touch.
DamageResult EnemyEntity::OnAttackHitCollider(AttackArea& fromArea, Collider& other) {
  return HaveEffect(EffectTypeNew::Hurt) ? DamageResult::Pass
                                         : OnAttackOrBulletHitCollider(&fromArea, nullptr, other);
}

// Filters a contact before any damage is worked out. In recovery the enemy's own areas no longer
// hit others, but its bullets still do.
DamageResult EnemyEntity::OnAttackOrBulletHitCollider(AttackArea* fromArea, BulletEntity* fromBullet,
                                                      Collider& other) {
  const SceneObjectType kind = GameFunctions::GetSceneObjectType(&other);
  const bool hittable =
      kind == SceneObjectType::Player || kind == SceneObjectType::Enemy || kind == SceneObjectType::Object;
  // Without an area no target is looked up, so `fromArea` may be dereferenced once the null check
  // on `target` has passed.
  BattleEntity* target = hittable && fromArea ? FindEntityInParent<BattleEntity>(&other) : nullptr;
  if (!target) return DamageResult::Pass;
  // Only a bullet that was turned against it can hit the enemy itself.
  const bool lands = target == this ? fromBullet && fromBullet->team != team : fromBullet || !IsInRecovery();
  // The commander is asked only about contacts that would land; when it answers true it has dealt
  // with the contact itself, and neither damage nor push follows.
  if (!lands ||
      (usingAiCommander && usingAiCommander->OnProcessTriggerObject(fromArea, fromBullet, target))) {
    return DamageResult::Pass;
  }

  // A negative ratio marks an area that deals no damage. It can still push, because the push below
  // does not depend on the result.
  const DamageResult result =
      fromArea->powerRatio >= 0 ? DealDamage(*target, *fromArea, fromBullet, other) : DamageResult::Pass;
  if (auto* victim = fromArea->pushForce > 0 ? dynamic_cast<RoleEntity*>(target) : nullptr) {
    victim->BeenDrag(kPushDragTime);
    victim->BeenKnockBack(mountedSceneObject, {.isForce = true, .speed = fromArea->pushForce});
  }
  return result;
}

// Builds the damage in a fixed order: the base attack, a one-off function that replaces it, the
// commander's adjustment in place, and last the area's scaling, which therefore applies to all of
// the earlier steps.
DamageResult EnemyEntity::DealDamage(BattleEntity& target, AttackArea& area, BulletEntity* bullet,
                                     Collider& other) {
  int damage = Attack();
  if (usingAiCommander) {
    if (const auto oneOff = usingAiCommander->nextAttackGetDamageFunc) damage = oneOff(this);
    usingAiCommander->GetCurentDamage(damage, &area, bullet, &target);
  }
  // With damage 15, a ratio of 0.5 and a value of 2 this gives 9.5, cut to 9. When both are zero
  // the area has no say and the damage stays at 15; a ratio of zero with a value of 2 deals just
  // 2.
  if (area.powerValue > 0 || area.powerRatio > 0)
    damage = TruncateToInt(area.powerRatio * damage + area.powerValue);

  const DamageResult result =
      target.TakeDamage(damage, {.freezeTime = FreezeTime(),
                                 .freezeLevel = FreezeLevel(),
                                 .attacker = bullet ? bullet->mountedSceneObject : mountedSceneObject,
                                 .attackArea = &area,
                                 .hittingCollider = &other,
                                 .attackingBattleObject = this,
                                 .attackingBullet = bullet});
  if (result == DamageResult::Receive) OnDamageDealt(target, damage, area, bullet, other);
  return result;
}

// What follows a blow that the target received; a blow with any other result gets no feedback,
// effects, sound or damage count.
void EnemyEntity::OnDamageDealt(BattleEntity& target, int damage, AttackArea& area, BulletEntity* bullet,
                                Collider& other) {
  // The bullet's team counts before the enemy's own, since a bullet may have changed sides after
  // it was fired.
  if ((bullet ? bullet->team : team) == Team::Player) {
    OnFightFeedback(HitFeedback{.pos = other.GetTransform().Position2D(), .damage = damage});
  }
  CheckPassiveController().ProcessEffects(
      EffectTiming::Hit, {.target = &target, .attacker = mountedSceneObject, .attackArea = &area});
  if (const auto oneOff = usingAiCommander ? usingAiCommander->nextAttackHitCall : nullptr)
    oneOff(this, &target);

  // A bullet has no impact sound by default, but the attack setting's hit sound replaces the
  // default for bullets and direct blows alike.
  AudioUseType sound = bullet ? AudioUseType::None : AudioUseType::EnemyHitImpact;
  if (const AttackSettingPtr setting =
          usingAiCommander ? usingAiCommander->GetAttackSetting(bullet) : nullptr) {
    // Skipped while the target already has the effect, so repeated hits of one attack do not add
    // it again.
    if (setting->effectIdToTarget > 0 && !target.HaveEffectId(setting->effectIdToTarget)) {
      target.AddEffect(setting->effectIdToTarget, {.level = setting->effectLvToTarget});
    }
    usingAiCommander->OnAttackHitSomeone(setting.get(), &target, &area, bullet);
    if (setting->audioTypeHit != AudioUseType::None) sound = setting->audioTypeHit;
  }
  PlaySoundOn(bullet ? static_cast<RenderEntity&>(*bullet) : *this, sound);
  StatusData().totalDamage += damage;
  // A summoned enemy reports its damage to the hero who owns it.
  if (masterPlayer) masterPlayer->OnSummonMakeDamage(*this, target, damage);
}

// Lets the commander pass the attack setting on to a bullet that another bullet made, as
// OnDamageDealt asks for the setting by bullet.
void EnemyEntity::OnGenNewBulletFromBullet(BulletEntity& genFrom, BulletEntity& genning) {
  if (usingAiCommander) usingAiCommander->SetAttackSettingToGenningBullet(&genFrom, &genning);
}

// The flag is only ever raised here, so once the animation has ended, a later call with false also
// reports to the commander. If the attack ends while its animation still plays, the loop is broken
// instead and the commander is not told yet.
void EnemyEntity::OnAttackEnd(bool fromAnimation) {
  StatusData().isAttackAnimationEnd |= fromAnimation;
  if (StatusData().isAttackAnimationEnd) {
    if (usingAiCommander) usingAiCommander->OnAttackAnimationEnd();
  } else if (CurrentAnimation() == ObjectAnimation::Attack) {
    GetSpriteController()->BreakLoop();
  }
}

// Both progress flags are cleared before the lookup, so an unknown id also leaves them cleared and
// `usingSkill` null.
void EnemyEntity::UseSKill(int skillId) {
  hasSkillCastOut = isAttackMoved = false;
  usingSkill = DataManager::Instance().GetSkill(skillId);
  if (!usingSkill) return LogError("{} uses the unknown skill {}", Name(), skillId);
  const SkillDataNew& skill = *usingSkill;
  // Sent before the skill acts, so the direction is the one held before a Cast skill turns the
  // enemy to its target. A target id of 0 stands for no target.
  if (multiplayer) {
    multiplayer->DoSomething(MessageMainGame::RoleActionType::Skill, Target() ? Target()->id : 0, skillId, 0,
                             Direction().x, Direction().y);
  }
  switch (skill.skillActionFlag) {
    case SkillActionFlag::Hit: return ShowSkillEffect(skill, *this, /*attached=*/true);
    case SkillActionFlag::Cast: return FaceTo(Target());
    case SkillActionFlag::Buff: return CastBuff(skill);
    case SkillActionFlag::Copy: return CastCopies(skill);
    case SkillActionFlag::Heal: return CastHeal(skill);
    default: return;
  }
}

void EnemyEntity::CastBuff(const SkillDataNew& skill) {
  ShowSkillEffect(skill, *this);
  const EffectAdding adding{.level = 1, .source = EffectSource(EffectSourceType::Skill, skill.id, id)};
  // The effect on itself takes precedence: a skill that has both parameters does not reach the
  // team.
  if (skill.HasParam(SkillParameter::EffectAtSelf)) {
    AddEffect(skill.GetInt(SkillParameter::EffectAtSelf), adding);
  } else if (skill.HasParam(SkillParameter::EffectAtTeam)) {
    for (BattleEntity* mate : GameFunctions::GetObjectsNearExactly(
             RenderObjectType::Enemy, Position(), skill.GetFloat(SkillParameter::RangeRadius), team,
             {.includeHide = true, .getTeammates = true})) {
      mate->AddEffect(skill.GetInt(SkillParameter::EffectAtTeam), adding);
    }
  }
  ShowBuffFlash(*this);
}

// Heals by a share of the maximum plus a flat value: with 100 of 400 HP, a ratio of 0.25 and a
// value of 10, SetHp is given 210. The share is cut to a whole number before the sum.
void EnemyEntity::CastHeal(const SkillDataNew& skill) {
  ShowSkillEffect(skill, *this);
  SetHp(Hp() + TruncateToInt(skill.GetFloat(SkillParameter::EffectRatio) * HpMax()) +
        skill.GetInt(SkillParameter::EffectValue));
  ShowBuffFlash(*this);
}

// Spawns copies at the caster's position and throws each in a random direction. The directions
// have length one, so the speed is the same for all of them.
void EnemyEntity::CastCopies(const SkillDataNew& skill) {
  ShowSkillEffect(skill, *this);
  const EliteEnhanceSetting* elites = DataManager::Instance().eliteSetting;
  Vec2 scattered{0};
  for (int made = 0; made < skill.GetInt(SkillParameter::CountCast); ++made) {
    const Vec2 direction = Rotated({0, 1}, Random::Range(0.f, 360.f));
    EnemyEntity* copy = Spawn({.position = Position(),
                               .prefabInfo = prefabInfo,
                               .monsterData = monsterData,
                               .isTrigger = ShouldBeInTriggerRoom(),
                               .dontTryDeactive = true});
    if (!copy) continue;
    // Added only for copies that did spawn, so a failed one has no part in where the caster is
    // thrown.
    scattered += direction;
    copy->SetOutterVelocity(direction * kCopyScatterSpeed);
    ShowSkillEffect(skill, *copy);
    if (elites && IsElite()) elites->Enhance(*copy, {.noSkill = true, .copyFrom = id});
    copy->SetAsCopy();
    copy->DontSaveSelf = DontSaveSelf;
    // Raised last, when the copy has its speed, its enhancement and its mark as a copy, so that
    // handlers meet it fully set up.
    OnGenMore(*this, *copy);
  }
  SetOutterVelocity(Normalized(scattered) * kCopyScatterSpeed);
}

// The stab prefab is looked up only when there is a trail prefab; without one, the empty reference
// is passed for both.
void EnemyEntity::SetDefaultAttackTrailSuffix() {
  const AssetRef<Template> trail = GetPropertyAssetReference(ObjectPropertyKey::PrefabAttackTrail);
  InitAttackTrails("_Enemy", trail,
                   trail ? GetPropertyAssetReference(ObjectPropertyKey::PrefabAttackStab) : trail);
}

// A trail is only for show unless the enemy has the AttackTrailCollide property, which gives it
// layers to hit and a callback.
SwordTrailAutoEntity* EnemyEntity::StartTrail(const TrailStart& start) {
  SwordTrailAutoEntity* trail = RoleEntity::StartTrail(start);
  if (!trail || !HaveProperty(ObjectPropertyKey::AttackTrailCollide)) return trail;
  trail->SetCollideWithlayers(
      GetTeamAttackLayer(), GetTeamAttackCollideWith(),
      [self = Ref(this)](AttackArea& area, Collider& other) {
        return self ? self->OnAttackHitCollider(area, other) : DamageResult::Pass;
      },
      OnSwordTrailGetDamageType, start.laterHit, kTrailHitDuration);
  return trail;
}

// The span refers to constants that last for the whole program, so it stays valid after the call.
// Every team but the player's gets the second list.
std::span<const std::string_view> EnemyEntity::GetTeamAttackCollideWith() const {
  if (team == Team::Player) return TeamPlayerCollideWith;
  return TeamEnemyCollideWith;
}

// Puts the weapon's suffix before the element's: "_A" and "_B" give "_A_B", and "_A" alone when
// there is no element. Without a weapon, or with an empty suffix for this attack type, the base
// answer stands and may be none. The trigger argument is ignored; the base is always asked with
// false.
std::optional<std::string> EnemyEntity::TryOverrideTrailAndBulletSuffix(bool, bool affectByEffect,
                                                                        SwordTrailRenderType forAttackType) {
  const auto element =
      RoleEntity::TryOverrideTrailAndBulletSuffix(/*asTrigger=*/false, affectByEffect, forAttackType);
  const OneWeaponTypeSetting* weapon = usingAiCommander ? usingAiCommander->currentWeaponSetting : nullptr;
  if (!weapon) return element;
  const std::string& ofWeapon = forAttackType == SwordTrailRenderType::Punch  ? weapon->attackPunchSuffix
                                : forAttackType == SwordTrailRenderType::Stab ? weapon->attackStabSuffix
                                                                              : weapon->attackTrailSuffix;
  return ofWeapon.empty() ? element : ofWeapon + element.value_or("");
}

// A rapier draws a Bezier trail whatever the animation event's word says.
SwordTrailShape EnemyEntity::AttackTrailEventStr2ToShape(std::string_view word) const {
  const OneWeaponTypeSetting* weapon = usingAiCommander ? usingAiCommander->currentWeaponSetting : nullptr;
  return weapon && weapon->type == WeaponType::Rapier ? SwordTrailShape::Bezier
                                                      : RoleEntity::AttackTrailEventStr2ToShape(word);
}

}  // namespace game
