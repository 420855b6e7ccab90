// What skills do at once or on their Cast event: their animation, their effect object, buffs and attraction.
#include "engine/assets/assets.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/fx/skill_effect_entity.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_skill_run.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

constexpr float kDefaultDashDuration = 0.5f;

// Lets a caller probe for a template by name and fall back, before asking for an object that may
// not exist.
bool TemplateExists(ResType type, const std::string& name) {
  return Assets::Exists(ResourceManager::GetPrefabKeyForPath(type, name));
}

}  // namespace

void PlayerEntity::ShowUseSkillEffectFlashLight() {
  if (ObjectsManager* objects = ObjectsManager::Instance()) {
    objects->CreateObject(ResType::PrefabOtherEffect, "UseSkillEffect", Position());
  }
}

// Returns the track the animation plays on, or -1 if there is no skill or it names no animation.
// Without a state given, the skill in use is played.
int PlayerEntity::PlaySkillAnimation(SkillPtr skillState, std::string_view animationSuffix, int trackAdd) {
  if (!skillState) skillState = usingSkillState;
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  if (!skill) return -1;
  std::string name = skill->animation;
  // A backup hero plays the support animation if the skill has one, and the normal one otherwise.
  if (IsBackup && !skill->animationSupport.empty()) name = skill->animationSupport;
  if (name.empty()) return -1;

  auto* sprite = dynamic_cast<SkeletonSprite*>(GetSpriteController().Get());
  std::optional<std::string> restorePrefix;
  const std::shared_ptr<ItemData> fromWeapon = skillState->fromWeapon;
  const std::shared_ptr<ItemData> current =
      data && data->Equipping() ? data->Equipping()->CurrentWeapon() : nullptr;
  // A skill can come from a weapon other than the one in hand. Its clips are found under that
  // weapon's prefix, so the prefix is swapped for this one call and put back after PlayAnimation.
  if (sprite && fromWeapon && fromWeapon != current) {
    if (const OneWeaponTypeSetting* other = DataManager::Instance().GetWeaponTypeSetting(
            fromWeapon->equipData ? fromWeapon->equipData->weaponType : WeaponType::None, GetCharacterId())) {
      restorePrefix = sprite->animationPrefix;
      sprite->animationPrefix = other->animationPrefix;
    }
  }
  // The suffix goes on before the length is looked up, so the roll times are measured on the clip
  // that really plays.
  name += animationSuffix;
  if (skill->HasAction(SkillActionFlag::SpecialRoll)) {
    const float length = sprite ? sprite->GetAnimationDuration(std::string_view(name)) : 0;
    const float dash = skill->HasParam(SkillParameter::DurationDash)
                           ? skillState->GetFloat(SkillParameter::DurationDash)
                           : kDefaultDashDuration;
    // The same sums as in OnRollAnimationPlayed. A 0.6 s dash with a 0.4 s clip leaves 0.2 s of
    // looping for a held roll and none for a tapped one, since 0.3 - 0.4 is raised to 0.
    dodge->SetRollAnimationTimes(length, std::max(0.f, dash - length), std::max(0.f, dash * 0.5f - length));
  }
  const EffectStatus* speedUp = CheckPassiveController().FindOneEffectByType(EffectTypeNew::SpecialRollSpeed);
  // The ratio that shortens the dash in RollProcess also speeds up the clip, so that the two stay
  // in step.
  const float speed = speedUp ? speedUp->GetFloat(EffectParameter::EffectRatio) : 1;
  const ObjectAnimation animation =
      skill->HasFlag(SkillFlag::AnimationUp) ? ObjectAnimation::SkillUp : ObjectAnimation::Skill;
  const int track = PlayAnimation(
      animation, {.loop = skill->loop, .name = name, .noMix = true, .speed = speed, .trackAdd = trackAdd});
  if (sprite && restorePrefix) {
    // The prefix comes from the weapon in use now; the saved one serves only if that weapon has no
    // setting.
    const OneWeaponTypeSetting* inUse = CurrentWeaponSetting();
    sprite->animationPrefix = inUse ? inUse->animationPrefix : *restorePrefix;
  }
  return track;
}

// Prefers the variant of the prefab with the current suffix, but only if such a template exists,
// so a skill without variants still shows its plain effect. Gives nothing if the skill has no
// prefab.
std::optional<PrefabInfo> PlayerEntity::GetSkillEffectPrefabInfo(const SkillDataNew& skill) {
  if (skill.prefab.empty()) return std::nullopt;
  if (const std::optional<std::string> suffix =
          TryOverrideTrailAndBulletSuffix(true, true, SwordTrailRenderType::None)) {
    const std::string varied = skill.prefab + *suffix;
    if (TemplateExists(ResType::PrefabSkillEffect, varied))
      return PrefabInfo(ResType::PrefabSkillEffect, varied);
  }
  return PrefabInfo(ResType::PrefabSkillEffect, skill.prefab);
}

// Returns null if the skill, its prefab or the objects manager is missing, or if the created
// object is no entity. Callers here use it for its side effects and ignore the result.
RenderEntity* PlayerEntity::TryCreateSkillEffect(const SkillPtr& skillState, Vec3 position, bool asChild,
                                                 bool dontSetTime) {
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  ObjectsManager* objects = ObjectsManager::Instance();
  if (!skill || !objects) return nullptr;
  const std::optional<PrefabInfo> prefab = GetSkillEffectPrefabInfo(*skill);
  if (!prefab) return nullptr;
  RenderEntity* entity = GetEntity(objects->CreateObject(*prefab, position));
  if (!entity) return nullptr;
  auto* skillEffect = dynamic_cast<SkillEffectEntity*>(entity);
  // Remembers the newest effect only; a skill that creates several, as ProcessSkillBuff can, keeps
  // the last one here.
  if (skillEffect) skillRun->skillCastingEffect = skillEffect;
  // As a child the effect follows the hero. Its own local rotation is reset after the change of
  // parent, and a skill effect then takes the hero's rotation.
  if (asChild && mountedTransform) {
    entity->SetParent(mountedTransform.Get());
    if (entity->IsMounted()) entity->mountedTransform->SetLocalRotation(Quat(1, 0, 0, 0));
    if (skillEffect) skillEffect->SetRotation(Rotation());
  }
  if (!dontSetTime && skill->HasParam(SkillParameter::DurationEffect) && skillEffect) {
    skillEffect->SetTime(skillState->GetFloat(SkillParameter::DurationEffect));
  }
  // A skill without PrefabScale keeps scale 1. Skill effects are scaled through their own method,
  // other entities directly on the transform.
  const float scale =
      skill->HasParam(SkillParameter::PrefabScale) ? skillState->GetFloat(SkillParameter::PrefabScale) : 1;
  if (skillEffect) {
    skillEffect->Scale(scale);
  } else {
    entity->SetLocalScale(Vec3(scale));
  }
  // A template may be a bullet instead of a plain effect. It then needs the usual bullet setup,
  // with this skill as its origin.
  if (auto* bullet = dynamic_cast<BulletEntity*>(entity)) {
    InitCastingBullet(*bullet, position, entity->EulerAngles(), nullptr,
                      BulletOrigin{.fromSkill = skillState}, false);
  }
  return entity;
}

void PlayerEntity::ProcessSkillBuff(const SkillPtr& skillState, bool dontCreatePrefab,
                                    bool removeAtSkillEnding) {
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  if (!skill) return;
  // A backup hero's buff goes to its partner, if there is one, and not to itself.
  RoleEntity* owner = IsBackup && Partner() ? static_cast<RoleEntity*>(Partner()) : this;
  std::vector<RoleEntity*> targets{owner};
  for (const Ref<EnemyEntity>& pet : skillState->Summons) {
    // Summons may have died or been discarded since they were recorded; those are left out.
    if (pet && !pet->IsDead() && !pet->IsTrash()) targets.push_back(pet.Get());
  }
  for (RoleEntity* target : targets) {
    int effectId = 0;
    // Stays at -1 if the skill sets no duration for the chosen effect.
    float duration = -1;
    // The owner takes EffectAtSelf if the skill has it. Pets, and an owner without it, take
    // EffectAtSelfAndPet. If a skill has only EffectAtSelf, the id stays 0 for pets and they are
    // skipped below.
    if (target == owner && skill->HasParam(SkillParameter::EffectAtSelf)) {
      effectId = skillState->GetInt(SkillParameter::EffectAtSelf);
      if (skill->HasParam(SkillParameter::DurationEffectToSelf))
        duration = skillState->GetFloat(SkillParameter::DurationEffectToSelf);
    } else if (skill->HasParam(SkillParameter::EffectAtSelfAndPet)) {
      effectId = skillState->GetInt(SkillParameter::EffectAtSelfAndPet);
      if (skill->HasParam(SkillParameter::DurationEffectToTeam))
        duration = skillState->GetFloat(SkillParameter::DurationEffectToTeam);
    }
    const EffectDataNew* effect = effectId != 0 ? DataManager::Instance().GetEffectNew(effectId) : nullptr;
    if (!effect) continue;
    EffectStatus* added = target->AddEffect(effect, {.level = skillState->Level(),
                                                     .timeOverride = removeAtSkillEnding ? 0 : duration,
                                                     .source = EffectSource(*skillState, id)});
    if (!added) continue;
    // An effect tied to the skill is given a time of 0 above and is listed here with its target,
    // so the end of the skill can remove it from the right role.
    if (removeAtSkillEnding) skillRun->_effectsToRemoveBySkillEnding.emplace_back(added, target);
    // One effect object for each target that really received the buff, at that target's place.
    if (!dontCreatePrefab) TryCreateSkillEffect(skillState, target->Position());
    if (ObjectsManager* objects = ObjectsManager::Instance()) {
      objects->CreateObject(ResType::PrefabSkillEffect, "SkillBuffFlash", target->Position());
    }
  }
}

void PlayerEntity::ProcessSkillAttract(const SkillPtr& skillState) {
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  if (!skill) return;
  RoleEntity* centre = this;
  // For a summoning skill the first living pet is the centre. If no pet is alive, centre stays
  // null and nothing is attracted; the hero doesn't step in.
  if (skillState->RealData() && skillState->RealData()->HasAction(SkillActionFlag::Summon)) {
    centre = nullptr;
    for (const Ref<EnemyEntity>& pet : skillState->Summons) {
      if (pet && !pet->IsDead() && !pet->IsTrash()) {
        centre = pet.Get();
        break;
      }
    }
  }
  if (!centre || centre->IsDead()) return;
  // The effect's point is an optional part of the template.
  const SceneObject* point = centre->GetPropertyGameObject(ObjectPropertyKey::GoEffectPos);
  TryCreateSkillEffect(skillState, point ? point->GetTransform().Position() : centre->Position());
  // The longer of the two durations counts: 2 s for the self effect and 3 s for the effect object
  // give 3 s.
  const float selfTime = std::max(skillState->GetFloat(SkillParameter::DurationEffectToSelf),
                                  skillState->GetFloat(SkillParameter::DurationEffect));
  if (skill->HasParam(SkillParameter::EffectAtSelf)) {
    if (const EffectDataNew* effect =
            DataManager::Instance().GetEffectNew(skillState->GetInt(SkillParameter::EffectAtSelf))) {
      centre->AddEffect(
          effect,
          {.level = skillState->Level(), .timeOverride = selfTime, .source = EffectSource(*skillState, id)});
    }
  }
  // The pull also lasts at least as long as the effect object, so enemies aren't let go while it
  // still shows.
  const float pullTime = std::max(skillState->GetFloat(SkillParameter::DurationEffectToTarget),
                                  skillState->GetFloat(SkillParameter::DurationEffect));
  // The range is measured from the centre, so with a summon the enemies around the pet are pulled,
  // however far away the hero is.
  for (EnemyEntity* enemy : GameFunctions::GetObjectsNearExactly<EnemyEntity>(
           RenderObjectType::Enemy, centre->Position(), skillState->GetFloat(SkillParameter::RangeFindTarget),
           team)) {
    enemy->AttractBy(*centre, pullTime, skillState.get(), false);
  }
}

}  // namespace game
